#include "recorder/quorl_command.h"

#include <algorithm>

#include "recorder/door_session.h"
#include "recorder/recorder_run.h"
#include "recorder/use_queue.h"
#include "util/fatal_report.h"
#include "util/operator_text.h"

namespace quorl {

RunEnd QuorlRun(Host& host, const std::vector<std::string>& args, ByteSink&, ByteSink& err) {
  if (auto dashes = std::find(args.begin(), args.end(), "--");
      dashes != args.end() && dashes + 1 != args.end()) {
    return RunDoorSession(host, std::vector<std::string>(args.begin(), dashes),
                          std::vector<std::string>(dashes + 1, args.end()), err);
  }
  for (const std::string& arg : args) {
    if (LooksLikeOption(arg)) return BadUsage{"unknown option '" + arg + "'"};
  }
  const std::string command_text = CommandText(args);
  if (command_text.find_first_of("0123456789") == std::string::npos) {
    // Door 0 is the board's contract for no door: nothing is counted, the
    // lists are rewritten. A door script that lost its number is told here.
    err.Append(
        "quorl: " + (command_text.empty() ? std::string("no argument") : Quoted(command_text)) +
        " is no door number: door 0, no use counted\n");
  }
  const RunOutcome outcome = RecordDoorUse(host, command_text, err);
  if (outcome == RunOutcome::kQueued) {
    // The caller's screen is standard output: the operator's note goes to
    // standard error alone.
    err.Append(kQueuedUseNote);
  }
  return outcome == RunOutcome::kIncomplete ? kExitFatal : kExitOk;
}

}  // namespace quorl
