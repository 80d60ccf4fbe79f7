// quorlstat: the sysop runs it in the board's directory to see which doors
// the callers play, or to rewrite the bulletins (a nightly event).

#include "reporter/options.h"
#include "reporter/reporter_run.h"
#include "util/program_shell.h"

int main(int argc, char** argv) {
  return quorl::ProgramMain({.name = "quorlstat",
                             .usage = quorl::kReporterUsage,
                             .run = quorl::ReporterRun,
                             .consoleText = true},
                            argc, argv);
}
