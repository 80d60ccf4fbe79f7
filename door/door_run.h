// quorldoor's run: the caller's drop file and terminal, then the screens,
// one key at a time, until the caller leaves, hangs up, stays idle past the
// limit or runs out of time.
#ifndef QUORL_DOOR_DOOR_RUN_H_
#define QUORL_DOOR_DOOR_RUN_H_

#include "util/program_shell.h"

namespace quorl {

Program DoorProgram();

}  // namespace quorl

#endif  // QUORL_DOOR_DOOR_RUN_H_
