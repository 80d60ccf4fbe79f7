// quorl's command line: a door session (quorl N -- COMMAND), or one use
// recorded (quorl N).
#ifndef QUORL_RECORDER_QUORL_COMMAND_H_
#define QUORL_RECORDER_QUORL_COMMAND_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorl's run for the program shell: an unknown option is bad usage; an
// argument without a digit is door 0, said on `err`; a use left in the
// queue is said on `err`; a file of the settings not written is status 1.
RunEnd QuorlRun(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_RECORDER_QUORL_COMMAND_H_
