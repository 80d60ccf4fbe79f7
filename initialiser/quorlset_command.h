// quorlset's command line: the statistics started afresh, or --check alone.
#ifndef QUORL_INITIALISER_QUORLSET_COMMAND_H_
#define QUORL_INITIALISER_QUORLSET_COMMAND_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorlset's run for the program shell: any argument but a lone --check is
// bad usage; the check's lines go to standard output, and it ends with
// status 1 when anything is wrong.
RunEnd QuorlsetRun(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_INITIALISER_QUORLSET_COMMAND_H_
