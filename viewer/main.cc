// quorlview: the operator runs it to see a board display file in the
// terminal, or to write it as an .ANS file, a PNG picture or a web page.

#include <string>

#include "util/program_shell.h"
#include "viewer/options.h"
#include "viewer/run.h"

int main(int argc, char** argv) {
  static const std::string usage = quorl::ViewerUsage();  // as this build has it
  return quorl::ProgramMain({.name = "quorlview",
                             .usage = usage,
                             .run = quorl::QuorlviewRun,
                             // its details are its own words: "quorlview: cannot read X: ..."
                             .detailAsIs = true,
                             .outOfMemory = "out of memory"},
                            argc, argv);
}
