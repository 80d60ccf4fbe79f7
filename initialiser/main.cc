// quorlset: the operator runs it once after writing QUORL.CFG, or again to
// start the statistics afresh.

#include "initialiser/quorlset_command.h"
#include "util/program_shell.h"

namespace {

constexpr const char kUsage[] =
    "Usage: quorlset\n"
    "\n"
    "Starts the door statistics afresh: reads QUORL.CFG in the current directory\n"
    "and writes QUORL.STA with every door at 0 uses, then the first door list\n"
    "DOORS.BBS in the board's display directory. The counts recorded so far are\n"
    "kept as QUORL.BAK (copy it back to undo). Run it once after writing\n"
    "QUORL.CFG; quorl records into it from then on.\n"
    "\n"
    "Where QUORL.CFG holds something on which every later quorl run will stop (a\n"
    "door count that is not a number, a board root or DISP directory that does not\n"
    "exist, a root too long for a node's drop file, missing door names, an unset\n"
    "drive variable) or that the door lists cannot show (a CR or LF inside a door\n"
    "name), a warning line on standard error says so and what to change; the run\n"
    "goes on.\n"
    "\n"
    "  --check          write nothing: take the steps of the next quorl 1 as this\n"
    "                   user, asking the system whether each change of a file would\n"
    "                   succeed, and print on standard output one line for each\n"
    "                   that would fail and the command that fixes it; exit status\n"
    "                   0 only when quorl N will count the use and write every file\n"
    "  --check --dropfile PATH\n"
    "                   the same for the drop file the door script passes, {node}\n"
    "                   (or {node:x}, {node:X}) standing for the node number\n"
    "  -h, --help, /?   show this text\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 after a complete run, 1 after a fatal error (the report on\n"
    "standard output, the file and the reason on standard error), 2 for unknown\n"
    "arguments (nothing is read or written then).\n";

}  // namespace

int main(int argc, char** argv) {
  // QuorlsetRun knows only --check and would reject --help or --version as unknown, so those have
  // to be dealt with before `run` is called. The designated initialisers must stay in the order in
  // which the struct declares its fields.
  return quorl::ProgramMain(
      {.name = "quorlset", .module = "QUORLSET", .usage = kUsage, .run = quorl::QuorlsetRun}, argc,
      argv);
}
