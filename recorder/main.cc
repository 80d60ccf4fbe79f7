// quorl: the board starts it with a door number each time a caller opens a
// door; it records the use and rewrites the door lists.

#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"
#include "recorder/recorder_run.h"
#include "util/fatal_report.h"
#include "util/program_info.h"

namespace {

constexpr const char kUsage[] =
    "Usage: quorl DOOR\n"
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
  std::vector<std::string> args(argv + 1, argv + argc);
  if (quorl::AnswerInfoRequest(args, "quorl", kUsage)) return quorl::kExitOk;
  for (const std::string& arg : args) {
    if (quorl::LooksLikeOption(arg)) {
      quorl::RefuseArgument("quorl", "option", arg, kUsage);
      return quorl::kExitUsage;
    }
  }
  std::unique_ptr<quorl::Host> host = quorl::NewSystemHost();
  quorl::RunOutcome outcome = quorl::RunOutcome::kRecorded;
  const int status = quorl::RunProgram("QUORL", *host, [&] {
    outcome = quorl::RecordDoorUse(*host, quorl::CommandText(args));
    if (outcome == quorl::RunOutcome::kQueued) {
      // The caller's screen is standard output: the operator's note goes to
      // standard error alone.
      std::fputs(
          "quorl: another run still held the board lock; this use is queued, and the next run "
          "counts it\n",
          stderr);
    }
  });
  return status == quorl::kExitOk && outcome == quorl::RunOutcome::kIncomplete ? quorl::kExitFatal
                                                                               : status;
}
