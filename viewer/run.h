// The whole of quorlview, with its host and standard streams passed in, so
// that it can run in-process.
#ifndef QUORL_VIEWER_RUN_H_
#define QUORL_VIEWER_RUN_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorlview for the program shell.
Program ViewerProgram();

// quorlview in-process (RunShell): it shows a screen on `out` (standard
// output in a run, a string in tests). `args` are the arguments after the
// program name; files are read and written through `host`. Every failure (a FatalError, or a memory
// request refused) ends the run with one line on `err`, "quorlview: " and what went wrong. Returns
// the exit status, as util/fatal_report.h names them: kExitOk when the screen was shown or written,
// kExitFatal when it could not be, kExitUsage for bad usage (the usage text follows the line on
// `err`) and for a form that would be written over the file it shows.
int Run(Host& host, const std::vector<std::string>& args, Output& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_VIEWER_RUN_H_
