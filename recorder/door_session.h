// quorl DOOR -- COMMAND [ARG...]: the board starts the door through quorl.
// The use is recorded as `quorl DOOR` records it, then the door runs, and
// when it ends its session (the seconds played, the exit status) goes to
// the history log; to the queue (use_queue.h) when the board lock stays
// taken or the use itself was queued, for the next run that holds it.
#ifndef QUORL_RECORDER_DOOR_SESSION_H_
#define QUORL_RECORDER_DOOR_SESSION_H_

#include <cstdio>
#include <string>
#include <vector>

#include "history/log_writer.h"
#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

// The exit statuses of a door that could not be started, as a shell's.
inline constexpr int kExitDoorNotRun = 126;
inline constexpr int kExitDoorNotFound = 127;

// A door session: `quorl_args` are the arguments before "--", `door` the
// command after it (never empty). The door always runs: whatever keeps the
// use from being recorded or the session from being logged is one line on
// `err`, and nothing of quorl's own goes to standard output. Gives the
// door's exit status (128 and the signal number when a signal ended it), or
// kExitDoorNotFound or kExitDoorNotRun, the reason on `err`, when it could
// not be started.
int RunDoorSession(Host& host, const std::vector<std::string>& quorl_args,
                   const std::vector<std::string>& door, ByteSink& err = StandardErrorSink());

// The session's end as the log holds it: whole seconds, the status as the
// session gives it.
SessionEnd EndOf(const ChildEnd& end);

}  // namespace quorl

#endif  // QUORL_RECORDER_DOOR_SESSION_H_
