// The whole of quorlstat, with its host and standard streams passed in, so
// that it can run in-process.
#ifndef QUORL_REPORTER_REPORTER_RUN_H_
#define QUORL_REPORTER_REPORTER_RUN_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorlstat for the program shell.
Program ReporterProgram();

// quorlstat in-process (RunShell). `args` are the arguments after the
// program name. The report goes to `out`; a failure ends the run with one
// line on `err`, "quorlstat: " and what went wrong. Returns the exit status
// (util/fatal_report.h): kExitOk, kExitFatal when a file could not be read
// or written, kExitUsage for bad usage (the usage text follows on `err`), a
// door not on the board, or a settings file in error.
int RunReporter(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_REPORTER_REPORTER_RUN_H_
