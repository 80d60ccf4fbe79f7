// quorldoor's run: the caller's drop file and terminal, then the screens,
// one key at a time, until the caller leaves, hangs up, stays idle past the
// limit or runs out of time.
#ifndef QUORL_DOOR_DOOR_RUN_H_
#define QUORL_DOOR_DOOR_RUN_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorldoor's run, for the program shell (door/main.cc names the program):
// --help or --version anywhere among `args` is the answer; else the options
// (door_options.h), bad usage when they are wrong.
RunEnd DoorRun(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_DOOR_DOOR_RUN_H_
