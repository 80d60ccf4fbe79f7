// A whole initialiser run on a board in memory. The input's parts are
// QUORL.CFG and the faults (see SetUpBoard). The run completes or raises the
// fatal error; it never leaves a scratch file; a run that fails before it
// replaced any file changed nothing; a run that completes wrote both files.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "initialiser/initialiser_run.h"
#include "util/fatal_error.h"

using quorl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = quorl::fuzz::SplitParts(data, size, 2);
  quorl::fuzz::MemoryHost host;
  quorl::fuzz::SetUpBoard(host, parts[0], "", "", parts[1]);
  const quorl::fuzz::MemoryHost::Tree before = host.tree();

  bool completed = false;
  try {
    quorl::InitialiseStatistics(host);
    completed = true;
  } catch (const quorl::FatalError&) {
  }
  Check(host.open_scratch_files() == 0, "a scratch file is left behind");
  if (!completed) {
    Check(host.renames() > 0 || host.tree() == before, "a failed run changed files");
    return 0;
  }
  Check(host.renames() == 2, "a completed run did not replace both files");
  return 0;
}
