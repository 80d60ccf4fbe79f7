// quorlview: the operator runs it to see a board display file in the
// terminal, or to write it as an .ANS file, a PNG picture or a web page.

#include "util/program_shell.h"
#include "viewer/run.h"

int main(int argc, char** argv) {
  return quorl::ProgramMain(quorl::ViewerProgram(), argc, argv);
}
