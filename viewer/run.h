// quorlview's run for the program shell, with its host and standard streams
// passed in, so that it can run in-process.
#ifndef QUORL_VIEWER_RUN_H_
#define QUORL_VIEWER_RUN_H_

#include <string>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/program_shell.h"

namespace quorl {

// quorlview's run: it shows a screen on `out` (standard output in a run, a
// string in tests) or writes it into a file, through `host`; a form that
// writes bright backgrounds dark says so on `err`. `args` are the arguments
// after the program name. Bad usage (and a form that would be written over
// the file it shows) is a BadUsage; a failure is thrown (FatalError), and
// the shell tells it with the detail as it is (viewer/main.cc's Program).
RunEnd QuorlviewRun(Host& host, const std::vector<std::string>& args, ByteSink& out, ByteSink& err);

}  // namespace quorl

#endif  // QUORL_VIEWER_RUN_H_
