// quorl: the board starts it with a door number each time a caller opens a
// door; it records the use and rewrites the door lists.

#include <memory>

#include "board/quorl_notes.h"
#include "recorder/quorl_command.h"
#include "util/program_shell.h"

namespace {

constexpr const char kUsage[] =
    "Usage: quorl DOOR\n"
    "       quorl DOOR -- COMMAND [ARGUMENT...]\n"
    "\n"
    "Records one use of door number DOOR (1 is the first door named in QUORL.CFG)\n"
    "by the caller named in the board's DOOR.SYS drop file, then rewrites the\n"
    "statistics file QUORL.STA and the door lists DOORS.BBS and DOORS.RIP in the\n"
    "board's display directory. Run it in the directory that holds QUORL.CFG and\n"
    "QUORL.STA; run quorlset there first to create the statistics.\n"
    "\n"
    "  -h, --help, /?   show this text\n"
    "  --version        show the version\n"
    "\n"
    "With \"--\", quorl then runs the door COMMAND (found on PATH, no shell) with\n"
    "its own standard input and output, waits for it and ends with its exit\n"
    "status; with a history log, the session's seconds and status are logged.\n"
    "The door always runs: an error of quorl's own is only a note. 127 when\n"
    "COMMAND is not found, 126 when it cannot be run.\n"
    "\n"
    "quorl's notes for the sysop (the line after a fatal report, a file not\n"
    "written) go to QUORL.NOT, and to standard error only when it is not a\n"
    "terminal or QUORL_NOTES_ON_STDERR is set: never on the caller's screen.\n"
    "\n"
    "DOOR is read as a number. An argument that starts with \"--\", or with \"-\"\n"
    "and a letter, is an unknown option: it is refused and nothing is done.\n"
    "\n"
    "Exit status: 0 after a complete run, 1 after a fatal error (the report on\n"
    "standard output, the file and the reason on standard error) or when a file\n"
    "that quorl.toml names was not written (the use is counted; the file and the\n"
    "reason on standard error alone), 2 for an unknown option (nothing is read\n"
    "or written then).\n";

}  // namespace

int main(int argc, char** argv) {
  return quorl::ProgramMain({.name = "quorl",
                             .module = "QUORL",
                             .usage = kUsage,
                             .run = quorl::QuorlRun,
                             .operatorLines =
                                 [](quorl::Host& host, quorl::ByteSink& standard_error) {
                                   return std::make_unique<quorl::NotesSink>(
                                       host, standard_error, "quorl: ");
                                 }},
                            argc, argv);
}
