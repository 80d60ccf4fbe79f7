// A whole recorder run on a board in memory. The input's parts are QUORL.CFG,
// QUORL.STA, the drop file, the command text and the faults (see SetUpBoard).
// The run completes or raises the fatal error; it never leaves a scratch
// file; a run that fails before it replaced any file changed nothing; a run
// that completes wrote all three files, and a second run for door 0 reads
// back the statistics it wrote and writes them unchanged.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "recorder/recorder_run.h"
#include "util/fatal_error.h"

using quorl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = quorl::fuzz::SplitParts(data, size, 5);
  quorl::MemoryHost host;
  quorl::fuzz::SetUpBoard(host, parts[0], parts[1], parts[2], parts[4]);
  const bool completed = quorl::fuzz::RunWhole(
      host, 3, [&] { quorl::RecordDoorUse(host, quorl::CommandText({parts[3]})); });
  if (!completed) return 0;

  const std::optional<std::string> statistics = host.FileAt("QUORL.STA");
  Check(statistics.has_value(), "a completed run left no statistics file");
  host.failWrite = 0;
  try {
    quorl::RecordDoorUse(host, "0");
  } catch (const quorl::FatalError&) {
    Check(false, "the statistics just written cannot be read back");
  }
  Check(host.FileAt("QUORL.STA") == statistics, "the statistics change on a run for door 0");
  return 0;
}
