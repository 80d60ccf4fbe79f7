// The files of the settings stop no door: quorl writes the board's own files
// and every other output, tells the operator on standard error, and nothing
// of it reaches the caller's screen.

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

constexpr char kSettings[] =
    "[history]\n"
    "file = 'LOG/QUORL.LOG'\n"
    "[lists]\n"
    "ascii = 'TEXT/doors.asc'\n"
    "ansi = 'LISTDIR/doors.ans'\n"
    "[[bulletin]]\n"
    "title = 'Top'\n"
    "kind = 'top'\n"
    "bbs = 'BULLDIR/top.bbs'\n"
    "ansi = 'TEXT/top.ans'\n"
    "[[bulletin]]\n"
    "title = 'Last'\n"
    "kind = 'recent'\n"
    "bbs = 'TEXT/last.bbs'\n";

TEST(OptionalOutputsTest, AMissingDirectoryStopsNoDoor) {
  const struct {
    const char* missing;  // the one directory not made
    const char* told;     // the file named on standard error
  } cases[] = {
      {"BULLDIR", "'BULLDIR/top.bbs'"},
      {"LISTDIR", "'LISTDIR/doors.ans'"},
      {"LOG", "'LOG/QUORL.LOG'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    TempBoard board;
    board.SetUp({"One", "Two"});
    ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
    board.Write("quorl.toml", kSettings);
    for (const char* dir : {"TEXT", "LISTDIR", "BULLDIR", "LOG"}) {
      if (std::string(dir) != c.missing) board.MakeDir(dir);
    }
    const ProcessResult run = RunProcess(QuorlProgram(), {"2"}, board.dir());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");  // the caller's screen
    EXPECT_NE(run.err.find(std::string("quorl: not written, the door's use is counted: ") + c.told +
                           ": "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    EXPECT_EQ(Records(board.Read("QUORL.STA")).at(1).substr(0, 13), "Two|Jane Doe|");
    EXPECT_NE(board.Read("BBS/DISP/DOORS.BBS").find("Jane Doe"), std::string::npos);
    for (const char* file :
         {"BBS/DISP/DOORS.RIP", "TEXT/doors.asc", "TEXT/top.ans", "TEXT/last.bbs",
          "LISTDIR/doors.ans", "BULLDIR/top.bbs", "LOG/QUORL.LOG"}) {
      if (std::string(file).starts_with(c.missing)) continue;
      EXPECT_TRUE(Exists(board.Path(file))) << file;
    }
  }
}

}  // namespace
}  // namespace quorl::testing
