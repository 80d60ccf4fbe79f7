// A whole initialiser run on a board in memory. The input's parts are
// QUORL.CFG and the faults (see SetUpBoard). The run completes or raises the
// fatal error; it never leaves a scratch file; a run that fails before it
// replaced any file changed nothing; a run that completes wrote both files
// (see RunWhole).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "initialiser/initialiser_run.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = quorl::fuzz::SplitParts(data, size, 2);
  quorl::MemoryHost host;
  quorl::fuzz::SetUpBoard(host, parts[0], "", "", parts[1]);
  quorl::fuzz::RunWhole(host, 2, [&] { quorl::InitialiseStatistics(host); });
  return 0;
}
