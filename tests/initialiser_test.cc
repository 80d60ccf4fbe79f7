// The initialiser on scratch boards, in process with the date fixed at
// 7 March 1994, and as the built program for its exit statuses.

#include <gtest/gtest.h>

#include <filesystem>

#include "board/door_list.h"
#include "tests/fatal_text.h"
#include "initialiser/initialiser_run.h"
#include "recorder/recorder_run.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// The cases prepare a scratch board, run a program on it and check the files left there against
// golden files or literal text. In process, InitialiseStatistics and RecordDoorUse work through a
// TestHost rooted at the board's directory, and pass state on through the board's files. The
// host's date, date hook and write fault must be set before the call they are to affect.
std::string Fixture(const std::string& name) {
  return DataDir() + "/" + name;
}

TEST(InitialiserTest, GoldenBoards) {
  for (const char* name : {"init_board", "init_short", "init_empty"}) {
    SCOPED_TRACE(name);
    TempBoard board;
    board.CopyFrom(Fixture(name));
    TestHost host(board.dir());
    InitialiseStatistics(host);
    ExpectGoldenFiles(Fixture(std::string(name) + ".expected"), board.dir());
  }
}

TEST(InitialiserTest, ScreenRowsAre78ColumnsWide) {
  TempBoard board;
  board.CopyFrom(Fixture("init_board"));
  TestHost host(board.dir());
  InitialiseStatistics(host);
  std::string screen = board.Read("BBS/DISP/DOORS.BBS");
  std::vector<size_t> widths;
  // Text after the last CR LF is not measured, so a final row that lost its line end shows up as a
  // missing width.
  for (size_t start = 0, end; (end = screen.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    widths.push_back(Visible(screen.substr(start, end - start)).size());
  }
  // Two lines of 56 columns, then seven of 78. Comparing the whole vector also fixes the number of
  // lines at nine.
  EXPECT_EQ(widths, (std::vector<size_t>{56, 56, 78, 78, 78, 78, 78, 78, 78}));
}

TEST(InitialiserTest, TheDateIsReadForEveryRow) {
  TempBoard board;
  board.SetUp({"One", "Two", "Three"});
  TestHost host(board.dir());
  int readings = 0;
  // Three readings for the statistics, then the rows: midnight passes after
  // the first row.
  host.onToday = [&](Date& today) {
    // Reading 4 dates row 01 and reading 5 row 02. The hook sets the date once, and row 03 must
    // still show 03-08, so the change has to last beyond this reading.
    if (++readings == 5) today = {1994, 3, 8};
  };
  InitialiseStatistics(host);
  std::string screen = board.Read("BBS/DISP/DOORS.BBS");
  const std::string user_and_date = "@0F@\xB3@0A@@74@Mirrowen Software @0F@\xB3@74@ ";
  EXPECT_NE(screen.find("01 - One" + Blanks(24) + user_and_date + "03-07-1994"), std::string::npos);
  EXPECT_NE(screen.find("03 - Three" + Blanks(22) + user_and_date + "03-08-1994"),
            std::string::npos);
}

TEST(InitialiserTest, Failures) {
  {
    TempBoard board;  // no configuration: nothing is written
    board.MakeDir("BBS/DISP");
    TestHost host(board.dir());
    EXPECT_EQ(FatalText([&] { InitialiseStatistics(host); }), "File not found");
    // BBS/DISP exists here, so an empty snapshot means no files, not no directories.
    EXPECT_TRUE(Snapshot(board.dir()).empty());
  }
  {
    TempBoard board;  // no display directory: the statistics are written whole first
    board.CopyFrom(Fixture("init_board"));
    std::filesystem::remove_all(board.Path("BBS/DISP"));
    TestHost host(board.dir());
    EXPECT_EQ(FatalText([&] { InitialiseStatistics(host); }), "Path not found");
    EXPECT_EQ(board.Read("QUORL.STA"), ReadBytes(Fixture("init_board.expected/QUORL.STA")));
  }
  {
    TempBoard board;  // a full disk leaves the old statistics whole
    board.CopyFrom(Fixture("init_board"));
    TestHost host(board.dir());
    host.failWrite = 1;
    host.fault = ENOSPC;
    auto before = Snapshot(board.dir());
    EXPECT_EQ(FatalText([&] { InitialiseStatistics(host); }), "Disk full");
    // The whole board is compared, so a half-written display or a leftover temporary file fails
    // here too.
    EXPECT_TRUE(Snapshot(board.dir()) == before);
  }
}

TEST(InitialiserTest, ProgramStatuses) {
  TempBoard board;
  board.CopyFrom(Fixture("init_board"));
  // With no display directory, a started run changes the statistics and then fails. The last part
  // below relies on both effects.
  std::filesystem::remove_all(board.Path("BBS/DISP"));
  auto before = Snapshot(board.dir());
  // Arguments never start a run: help and version, or the usage text for
  // anything else, with every count left as it was.
  const struct {
    std::vector<std::string> args;
    int status;
    bool usage_on_stdout;
  } cases[] = {
      {{"--help"}, 0, true},     {{"-h"}, 0, true}, {{"/?"}, 0, true},
      {{"--version"}, 0, false}, {{"3"}, 2, false}, {{"--help", "now"}, 2, false},
  };
  for (const auto& c : cases) {
    ProcessResult run = RunProcess(QuorlsetProgram(), c.args, board.dir());
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out.rfind("Usage: quorlset", 0) == 0, c.usage_on_stdout) << c.args[0];
    // Usage text goes to standard error exactly when the status is 2. --version ends with 0 but
    // prints no usage, so standard output needs a table column of its own.
    EXPECT_EQ(run.err.rfind("Usage: quorlset", 0) == 0, c.status == 2) << c.args[0];
  }
  EXPECT_TRUE(Snapshot(board.dir()) == before);

  ProcessResult run = RunProcess(QuorlsetProgram(), {}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nPath not found in module QUORLSET at address 1000:0020\r\n");
  EXPECT_NE(board.Read("QUORL.STA"), before["QUORL.STA"]);
}

// A fresh installation: the initialiser, then the recorder, then the
// operator renames a door and adds one.
TEST(InitialiserTest, FreshInstallation) {
  TempBoard board;
  board.SetUp({"Legend of the Red Dragon", "Trade Wars 2002"}, "Kim Walker");
  TestHost host(board.dir());
  InitialiseStatistics(host);
  // A door takes four lines: title, last user, date and count. A fresh record holds 0000, while
  // the recorder writes a number between blanks.
  EXPECT_EQ(board.Read("QUORL.STA"),
            CrLf({"Legend of the Red Dragon", "MIRROWEN SOFTWARE", "03-07-1994", "0000",
                  "Trade Wars 2002", "MIRROWEN SOFTWARE", "03-07-1994", "0000"}));

  host.today = {1994, 3, 9};
  RecordDoorUse(host, "1");
  board.SetCaller("Alex Chen");
  RecordDoorUse(host, "2");
  RecordDoorUse(host, "1");
  EXPECT_EQ(board.Read("QUORL.STA"),
            CrLf({"Legend of the Red Dragon", "Alex Chen", "03-09-1994", " 2 ", "Trade Wars 2002",
                  "Alex Chen", "03-09-1994", " 1 "}));

  board.Write("QUORL.CFG", CrLf({"quorl test board", "BBS", "3", "Legend of the Red Dragon",
                                 "Trade Wars 2002 Gold", "Usurper"}));
  host.today = {1994, 3, 10};
  board.SetCaller("Dana Lee");
  RecordDoorUse(host, "3");
  // A record survives while its title matches the configuration. Door 1 keeps its 2 uses, the
  // renamed door 2 drops its 1 use and restarts at 0 with the day's date, and the new door 3
  // already has the use just recorded.
  EXPECT_EQ(
      board.Read("QUORL.STA"),
      CrLf({"Legend of the Red Dragon", "Alex Chen", "03-09-1994", " 2 ", "Trade Wars 2002 Gold",
            "MIRROWEN SOFTWARE", "03-10-1994", " 0 ", "Usurper", "Dana Lee", "03-10-1994", " 1 "}));
  RecordDoorUse(host, "2");
  std::string screen = board.Read("BBS/DISP/DOORS.BBS");
  EXPECT_NE(screen.find("02 - Trade Wars 2002 Gold      @0F@\xB3@74@Dana Lee          @0F@\xB3@74@ "
                        "03-10-1994  @0F@\xB3@71@     1  @0F@\xB3"),
            std::string::npos);
  EXPECT_EQ(board.Read("BBS/DISP/DOORS.RIP").rfind("!|*|1K|w0000270N12|#|#|#\r\n@CLS@", 0), 0u);
}

}  // namespace
}  // namespace quorl::testing
