// quorlstat's run, for the program shell (reporter/main.cc names the
// program).
#ifndef QUORL_REPORTER_REPORTER_RUN_H_
#define QUORL_REPORTER_REPORTER_RUN_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorlstat's run: `args` are the arguments after the program name; the
// report goes to `out`. Ends with kExitOk, or bad usage (the usage text
// follows), a door not on the board or a settings file in error (the
// operator's line alone), all status 2; a file that cannot be read or
// written is thrown (FatalError), status 1 in the shell.
RunEnd ReporterRun(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_REPORTER_REPORTER_RUN_H_
