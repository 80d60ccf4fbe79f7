// quorl's notes: each line quorl has for the sysop is kept in QUORL.NOT as
// well as written on standard error (here a pipe, no terminal), and
// quorlset --check and quorlstat show the last ones.

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// The note lines of QUORL.NOT without their times.
std::string NotesWithoutTimes(const std::string& notes) {
  std::string lines;
  for (size_t start = 0; start < notes.size();) {
    const size_t lf = notes.find('\n', start);
    lines += notes.substr(start + 20, lf + 1 - start - 20);  // "YYYY-MM-DD HH:MM:SS "
    start = lf + 1;
  }
  return lines;
}

TEST(NotesTest, QuorlsLinesAreNotedAndShownToTheSysop) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  // A fatal error: the report on standard output as ever, its line on
  // standard error and in the notes.
  ProcessResult run = RunProcess(QuorlProgram(), {"9"}, board.dir(), {{"QUORL_NODE", "1"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nSubscript out of range in module QUORL    at address 2000:0020\r\n");
  const std::string fatal =
      "quorl: the door number is 9, outside 0 to 3 (the doors in QUORL.CFG)\n";
  EXPECT_EQ(run.err, fatal);
  // A door session whose use cannot be recorded: the door's bytes alone on
  // standard output, the reason on standard error and in the notes.
  board.Write("quorl.toml", "[lists]\nansi = 'NOWHERE/LIST.ANS'\n");
  run = RunProcess(QuorlProgram(), {"1", "--", QuorlProgram(), "--version"}, board.dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "quorl " QUORL_VERSION "\n");
  EXPECT_EQ(run.err.rfind("quorl: not written, the door's use is counted: ", 0), 0u) << run.err;
  EXPECT_EQ(NotesWithoutTimes(board.Read("QUORL.NOT")), "node 1: " + fatal + "node -: " + run.err);

  const std::string shown = "quorl's last notes (QUORL.NOT, the newest last):\n  ";
  run = RunProcess(QuorlsetProgram(), {"--check"}, board.dir());
  EXPECT_NE(run.out.find("quorlset --check: " + shown), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" node 1: " + fatal + "  "), std::string::npos) << run.out;
  run = RunProcess(QuorlstatProgram(), {}, board.dir());
  EXPECT_NE(run.out.find("\n\nquorlstat: " + shown), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" node -: quorl: not written, the door's use is counted: "),
            std::string::npos)
      << run.out;
  // The forms for programs hold no notes.
  run = RunProcess(QuorlstatProgram(), {"--json"}, board.dir());
  EXPECT_EQ(run.out.find("notes"), std::string::npos);
}

}  // namespace
}  // namespace quorl::testing
