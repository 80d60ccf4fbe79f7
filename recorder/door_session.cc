#include "recorder/door_session.h"

#include <cassert>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "board/board_lock.h"
#include "recorder/recorder_run.h"
#include "recorder/use_queue.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/operator_text.h"
#include "util/program_shell.h"

namespace quorl {
namespace {

constexpr std::string_view kModule = "QUORL";

void Say(ByteSink& err, const std::string& line) {
  if (!line.empty()) err.Append(line);
}

// Runs a step whose fatal error is only the operator's line: the door runs
// whatever happens to the statistics.
void Try(ByteSink& err, const std::function<void()>& step) {
  if (const std::optional<FatalError> error = FatalErrorOf(step)) {
    Say(err, OperatorNote(*error, kModule));
  }
}

// A door ended by signal 9 gives 137; one that exits with 3 gives 3.
int ExitStatusOf(const ChildEnd& end) {
  return end.signal != 0 ? 128 + end.signal : end.exitStatus;
}

}  // namespace

SessionEnd EndOf(const ChildEnd& end) {
  // The division drops the fraction: an elapsed count of 2999 is logged as 2 seconds.
  return {static_cast<long>(end.elapsed.count() / 1000), ExitStatusOf(end)};
}

int RunDoorSession(Host& host, const std::vector<std::string>& quorl_args,
                   const std::vector<std::string>& door, ByteSink& err) {
  assert(!door.empty());
  std::optional<LoggedStart> logged;
  const std::string* option = nullptr;
  for (const std::string& arg : quorl_args) {
    if (option == nullptr && LooksLikeOption(arg)) option = &arg;
  }
  if (option != nullptr) {
    Say(err, "quorl: unknown option " + Quoted(*option) + ": the use is not recorded\n");
  } else {
    StringSink report;  // the settings' files not written, for the operator
    Try(err, [&] {
      if (RecordDoorUse(host, CommandText(quorl_args), report, &logged) == RunOutcome::kQueued) {
        Say(err, kQueuedUseNote);
      }
    });
    Say(err, report.bytes());
  }
  std::fflush(stdout);

  ChildEnd end;
  if (const int error = host.RunChild(door, &end)) {
    Say(err, "quorl: cannot run " + Quoted(door[0]) + ": " + ErrnoReason(error) + "\n");
    return error == ENOENT ? kExitDoorNotFound : kExitDoorNotRun;
  }
  if (logged) {
    Try(err, [&] {
      // Logged at once under the lock, or queued like a use: after its use
      // when that waits in the queue, and when the lock stays taken.
      if (!logged->queued) {
        if (const auto board_lock = TryLockBoard(host)) {
          AppendSessionToLog(host, logged->log, logged->Use(), EndOf(end));
          return;
        }
      }
      QueueUse(host, {logged->time, logged->node, logged->door, logged->caller, EndOf(end), ""});
      Say(err, kQueuedSessionNote);
    });
  }
  return ExitStatusOf(end);
}

}  // namespace quorl
