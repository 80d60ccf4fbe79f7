// The initialiser on scratch boards, in process with the date fixed at
// 7 March 1994, and as the built program for its exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "board/door_list.h"
#include "initialiser/initialiser_run.h"
#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"
#include "util/text_reader.h"

namespace quorl::testing {
namespace {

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
  for (size_t start = 0, end; (end = screen.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    widths.push_back(Visible(screen.substr(start, end - start)).size());
  }
  EXPECT_EQ(widths, (std::vector<size_t>{56, 56, 78, 78, 78, 78, 78, 78, 78}));
}

TEST(InitialiserTest, TheDateIsReadOnceForTheWholeRun) {
  TempBoard board;
  board.SetUp({"One", "Two", "Three"});
  TestHost host(board.dir());
  int readings = 0;
  // Midnight passes after the first reading: the run keeps the date it read.
  host.onToday = [&](Date& today) {
    if (++readings == 2) today = {1994, 3, 8};
  };
  InitialiseStatistics(host);
  EXPECT_EQ(readings, 1);
  std::string screen = board.Read("BBS/DISP/DOORS.BBS");
  const std::string user_and_date = "@0F@\xB3@0A@@74@Mirrowen Software @0F@\xB3@74@ ";
  EXPECT_NE(screen.find("01 - One" + std::string(24, ' ') + user_and_date + "03-07-1994"),
            std::string::npos);
  EXPECT_NE(screen.find("03 - Three" + std::string(22, ' ') + user_and_date + "03-07-1994"),
            std::string::npos);
  EXPECT_EQ(board.Read("QUORL.STA").find("03-08-1994"), std::string::npos);
}

std::string CountNotANumber(const std::string& line) {
  return "quorlset: warning: line 3 of QUORL.CFG, '" + line +
         "', is not a number, so the board has no doors: quorl will stop with \"Subscript out of "
         "range\" for every door; write the number of doors on line 3.\n";
}

std::string RootMissing(const std::string& root) {
  return "quorlset: warning: the board root on line 2 of QUORL.CFG, '" + root +
         "', names no directory: quorl will stop with \"Path not found\", and this run on "
         "DOORS.BBS; write an existing directory on line 2 (a blank at its end counts).\n";
}

std::string DisplayMissing(const std::string& root = "BBS") {
  return "quorlset: warning: the display directory '" + root + kPathSeparator + "DISP'" +
         " does not exist: quorl will stop with \"Path not found\", and this run on DOORS.BBS; "
         "make the directory.\n";
}

std::string LineEndInName(int door, const std::string& shown_name) {
  return "quorlset: warning: the name of door " + std::to_string(door) + " in QUORL.CFG, '" +
         shown_name +
         "', holds a line end (CR or LF) that does not end its line: the door lists show it as a "
         "blank, and QUORL.STA keeps it; remove it from the name.\n";
}

TEST(InitialiserTest, Failures) {
  {
    TempBoard board;  // no configuration: nothing is written
    board.MakeDir("BBS/DISP");
    TestHost host(board.dir());
    EXPECT_EQ(FatalText([&] { InitialiseStatistics(host); }), "File not found");
    EXPECT_TRUE(Snapshot(board.dir()).empty());
  }
  {
    TempBoard board;  // no display directory: the statistics are written whole first
    board.CopyFrom(Fixture("init_board"));
    std::filesystem::remove_all(board.Path("BBS/DISP"));
    TestHost host(board.dir());
    StringSink warnings;
    EXPECT_EQ(FatalText([&] { InitialiseStatistics(host, warnings); }), "Path not found");
    EXPECT_EQ(warnings.bytes(), DisplayMissing());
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
    EXPECT_TRUE(Snapshot(board.dir()) == before);
  }
}

// The first node whose drop file's name is too long for a root of
// `root_length` characters: node 1, 10 or 100.
std::string DropFileNameTooLong(int root_length, int first_node) {
  const std::string node = std::to_string(first_node);
  return "quorlset: warning: the board root on line 2 of QUORL.CFG has " +
         std::to_string(root_length) + " characters, so for nodes " + node +
         " to 255 the drop file's name (the root and \\WCWORK\\NODE" + node +
         "\\DOOR.SYS, or longer) has " + std::to_string(root_length + 21 + node.size()) +
         " characters or more, more than the 129 the board's names may have: quorl will stop "
         "there with \"Bad file name\"; shorten the board root to at most 105 characters.\n";
}

std::string NamesMissing(int named, int doors) {
  return "quorlset: warning: QUORL.CFG names only " + std::to_string(named) + " of its " +
         std::to_string(doors) +
         " doors: quorl will stop with \"Input past end of file\"; add a name line for every "
         "door, or lower the number of doors on line 3.\n";
}

#ifndef _WIN32  // a drive is the machine's own on Windows
std::string DriveUnset(char letter) {
  const std::string variable = std::string("QUORL_DRIVE_") + letter;
  return "quorlset: warning: the board root's drive " + std::string(1, letter) +
         " has no directory, as " + variable +
         " is not set: quorl will stop with \"Path not found\"; set " + variable +
         " to the directory of drive " + std::string(1, letter) +
         " in the environment the board starts quorl in.\n";
}
#endif

// What the initialiser accepts but every later recorder run stops on (or
// shows wrongly): one warning line each, and the run goes on as it would
// without them.
TEST(InitialiserTest, WarningsOfRecorderFailures) {
  const std::string root_105 = std::string(105, 'R');
  const std::string root_106 = std::string(106, 'R');
  const std::string root_107 = std::string(107, 'R');
  const std::string root_108 = std::string(108, 'R');
  const std::string root_114 = std::string(114, 'R');
  const std::string drive_root_108 = "C:\\" + std::string(105, 'R');
  const struct {
    const char* what;
    std::string root;
    const char* count;
    std::vector<std::string> names;
    std::map<std::string, std::string> env;
    std::string warnings;
    const char* error;
    const char* made = nullptr;  // the one directory made, when not the root's DISP
  } cases[] = {
      {"an ordinary board", "BBS", "2", {"A", "B"}, {}, "", "(no error)"},
      {"a root of 105 characters", root_105, "1", {"A"}, {}, "", "(no error)"},
      // Nodes 10 to 99 add one character to node 1's drop file, 100 to 255 two.
      {"a root of 106 characters",
       root_106,
       "1",
       {"A"},
       {},
       DropFileNameTooLong(106, 100),
       "(no error)"},
      {"a root of 107 characters",
       root_107,
       "1",
       {"A"},
       {},
       DropFileNameTooLong(107, 10),
       "(no error)"},
      {"a root of 108 characters",
       root_108,
       "1",
       {"A"},
       {},
       DropFileNameTooLong(108, 1),
       "(no error)"},
      {"a root of 114 characters",
       root_114,
       "1",
       {"A"},
       {},
       DropFileNameTooLong(114, 1),
       "(no error)"},
      {"fewer names than doors", "BBS", "4", {"A", "B"}, {}, NamesMissing(2, 4), "(no error)"},
      {"no names at all", "BBS", "3", {}, {}, NamesMissing(0, 3), "(no error)"},
      {"a name for each door of a fractional count",
       "BBS",
       "2.6",
       {"A", "B"},
       {},
       "",
       "(no error)"},
#ifndef _WIN32  // drives are Linux's to map: on Windows C: is the machine's own
      // The initialiser itself then stops where it writes the door list.
      {"a drive without its variable",
       "C:\\BBS",
       "1",
       {"A"},
       {},
       DriveUnset('C'),
       "Path not found"},
      {"a drive with an empty variable",
       "d:\\BBS",
       "1",
       {"A"},
       {{"QUORL_DRIVE_D", ""}},
       DriveUnset('D'),
       "Path not found"},
      {"a drive with its variable",
       "C:\\BBS",
       "1",
       {"A"},
       {{"QUORL_DRIVE_C", "."}},
       "",
       "(no error)"},
      {"all three",
       drive_root_108,
       "2",
       {"A"},
       {},
       DropFileNameTooLong(108, 1) + NamesMissing(1, 2) + DriveUnset('C'),
       "Path not found"},
#endif
      // "ECHO 3>> QUORL.CFG" in cmd writes no 3 but "Echo is OFF.".
      {"a count that is not a number",
       "BBS",
       "Echo is OFF.",
       {},
       {},
       CountNotANumber("Echo is OFF."),
       "(no error)"},
      {"an empty count line", "BBS", "", {}, {}, CountNotANumber(""), "(no error)"},
      {"no doors", "BBS", "0", {}, {}, "", "(no error)"},
      // "ECHO C:\NIGHTOWL >> QUORL.CFG" writes the blank before ">>" too. (Windows
      // drops it from the last part of a path, so there "BBS " is found, but
      // "BBS \DISP" is not.)
      {"a root with a blank at its end",
       "BBS ",
       "1",
       {"A"},
       {},
       kPathSeparator == '/' ? RootMissing("BBS ") : DisplayMissing("BBS "),
       "Path not found",
       "BBS/DISP"},
      {"no display directory", "BBS", "1", {"A"}, {}, DisplayMissing(), "Path not found", "BBS"},
      {"line ends inside names",
       "BBS",
       "3",
       {"Trade\nWars", "Legend", "Barren\n\rRealms"},
       {},
       LineEndInName(1, "Trade<0A>Wars") + LineEndInName(3, "Barren<0A><0D>Realms"),
       "(no error)"},
  };
  for (const auto& c : cases) {
    TempBoard board;
    std::vector<std::string> lines = {"c", c.root, c.count};
    lines.insert(lines.end(), c.names.begin(), c.names.end());
    board.Write("QUORL.CFG", CrLf(lines));
    const bool on_a_drive = c.root.size() > 1 && c.root[1] == ':';
    board.MakeDir(c.made ? c.made : on_a_drive ? "BBS/DISP" : c.root + "/DISP");
    TestHost host(board.dir());
    host.env = c.env;
    StringSink warnings;
    EXPECT_EQ(FatalText([&] { InitialiseStatistics(host, warnings); }), c.error) << c.what;
    EXPECT_EQ(warnings.bytes(), c.warnings) << c.what;
    EXPECT_TRUE(Exists(board.Path("QUORL.STA"))) << c.what;
  }
}

TEST(InitialiserTest, ProgramWarnsOnStandardError) {
  TempBoard board;  // four doors, two of them named
  board.CopyFrom(Fixture("init_short"));
  ProcessResult run = RunProcess(QuorlsetProgram(), {}, board.dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, NamesMissing(2, 4));
  EXPECT_TRUE(Exists(board.Path("BBS/DISP/DOORS.BBS")));

  board.Write("QUORL.CFG", CrLf({"c", "C:\\" + std::string(105, 'R'), "2", "A"}));
  run = RunProcess(QuorlsetProgram(), {}, board.dir(), {{"QUORL_DRIVE_C", ""}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nPath not found in module QUORLSET at address 1000:0020\r\n");
#ifdef _WIN32
  // C: is the machine's own drive there, whatever the environment says.
  const std::string drive_warning;
#else
  const std::string drive_warning = DriveUnset('C');
#endif
  EXPECT_EQ(run.err.rfind(DropFileNameTooLong(108, 1) + NamesMissing(1, 2) + drive_warning, 0), 0u);
}

// Every LF of a door list ends a line after a CR, and no CR stands alone.
void ExpectWholeLines(const std::string& bytes, const std::string& list) {
  size_t line_feeds = 0, carriage_returns = 0, line_ends = 0;
  for (size_t at = 0; at < bytes.size(); ++at) {
    line_feeds += bytes[at] == '\n';
    carriage_returns += bytes[at] == '\r';
    line_ends += bytes.compare(at, 2, "\r\n") == 0;
  }
  EXPECT_EQ(line_feeds, line_ends) << list;
  EXPECT_EQ(carriage_returns, line_ends) << list;
}

// Line ends in a name line of a CR LF file. A name line appended with a Unix
// tool ends in a bare LF: the name is stored without it. A LF inside a name
// line, or a CR after it, is part of the name: every door list shows it as a
// blank, so that its frame stays whole, while QUORL.STA keeps the name as
// read. Either way the name reads back as written and still matches on the
// next runs.
TEST(InitialiserTest, LineEndsInANameLine) {
  const struct {
    const char* what;
    std::string configuration;
    std::string warnings;            // quorlset's standard error
    std::vector<std::string> first;  // rows of the first DOORS.BBS
    std::string statistics;          // how QUORL.STA begins
    int door;                        // the door used twice
    std::string name;                // its name as QUORL.STA keeps it
    std::string bbs_row, rip_row;    // its row in each list after the uses
    std::string other_row;           // another door's row in both lists
  } cases[] = {
      {"a name ending in a line feed",
       "c\r\nbbs\r\n1\r\nDoor\n",
       "",
       {"01 - Door" + std::string(21, ' ') + "  @0F@\xB3"},
       "Door\r\nMIRROWEN SOFTWARE\r\n",
       1,
       "Door",
       "01 - Door" + std::string(21, ' ') + " @0F@\xB3@74@Jane Doe ",
       "1 - Door\x14" + std::string(21, ' ') + " @0F@\xB3@74@Jane Doe ",
       ""},
      {"line ends inside names",
       "c\r\nbbs\r\n2\r\nTrade\nWars\r\nBarren\n\rRealms\r\n",
       LineEndInName(1, "Trade<0A>Wars") + LineEndInName(2, "Barren<0A><0D>Realms"),
       {"01 - Trade Wars" + std::string(15, ' ') + "  @0F@\xB3",
        "02 - Barren  Realms" + std::string(11, ' ') + "  @0F@\xB3"},
       "Trade\nWars\r\nMIRROWEN SOFTWARE\r\n",
       2,
       "Barren\n\rRealms",
       "02 - Barren  Realms" + std::string(11, ' ') + " @0F@\xB3@74@Jane Doe ",
       "2 - Barren  Realms\x14" + std::string(11, ' ') + " @0F@\xB3@74@Jane Doe ",
       "1 - Trade Wars"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempBoard board;
    board.Write("QUORL.CFG", c.configuration);
    board.MakeDir("bbs/DISP");
    board.Write("bbs/WCWORK/NODE1/DOOR.SYS", DropFile("Jane Doe"));
    ProcessResult set = RunProcess(QuorlsetProgram(), {}, board.dir());
    EXPECT_EQ(set.status, 0) << set.out;
    EXPECT_EQ(set.err, c.warnings);
    const std::string first_list = board.Read("bbs/DISP/DOORS.BBS");
    ExpectWholeLines(first_list, "the first DOORS.BBS");
    for (const std::string& row : c.first)
      EXPECT_NE(first_list.find(row), std::string::npos) << row;
    EXPECT_EQ(board.Read("QUORL.STA").rfind(c.statistics, 0), 0u);

    for (int use = 1; use <= 2; ++use) {
      ProcessResult run = RunProcess(QuorlProgram(), {std::to_string(c.door)}, board.dir());
      EXPECT_EQ(run.status, 0) << run.out;
    }
    TextReader statistics(board.Read("QUORL.STA"));  // the name still matches: 2 uses
    for (int line = 1; line <= 4 * (c.door - 1); ++line) statistics.ReadLine();
    EXPECT_EQ(statistics.ReadLine(), c.name);
    EXPECT_EQ(statistics.ReadLine(), "Jane Doe");
    statistics.ReadLine();
    EXPECT_EQ(statistics.ReadNumberItem(), 2);
    EXPECT_TRUE(statistics.AtEnd());
    for (const auto& [list, row] :
         {std::pair<const char*, const std::string&>{"bbs/DISP/DOORS.BBS", c.bbs_row},
          {"bbs/DISP/DOORS.RIP", c.rip_row}}) {
      const std::string bytes = board.Read(list);
      EXPECT_NE(bytes.find(row), std::string::npos) << list;
      EXPECT_NE(bytes.find(c.other_row), std::string::npos) << list;
      ExpectWholeLines(bytes, list);
    }
  }
}

TEST(InitialiserTest, ProgramStatuses) {
  TempBoard board;
  board.CopyFrom(Fixture("init_board"));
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
      {{"-v"}, 2, false},
  };
  for (const auto& c : cases) {
    ProcessResult run = RunProcess(QuorlsetProgram(), c.args, board.dir());
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.out.rfind("Usage: quorlset", 0) == 0, c.usage_on_stdout) << c.args[0];
    if (c.status == 2) {
      std::string kind = c.args[0][0] == '-' ? "option" : "argument";
      EXPECT_EQ(
          run.err.rfind("quorlset: unknown " + kind + " '" + c.args[0] + "'\nUsage: quorlset\n", 0),
          0u)
          << run.err;
    } else {
      EXPECT_EQ(run.err, "") << c.args[0];
    }
  }
  EXPECT_TRUE(Snapshot(board.dir()) == before);
  // The usage text tells of the warnings.
  EXPECT_NE(RunProcess(QuorlsetProgram(), {"--help"}, board.dir())
                .out.find("a warning line on standard error says so and what to change"),
            std::string::npos);

  ProcessResult run = RunProcess(QuorlsetProgram(), {}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nPath not found in module QUORLSET at address 1000:0020\r\n");
  EXPECT_EQ(run.err,
            DisplayMissing() +
                // The path on this machine, not the board's name with its backslashes.
                (kPathSeparator == '/'
                     ? "quorlset: 'BBS/DISP/DOORS.BBS': No such file or directory (no directory "
                       "'BBS/DISP')\n"
                     : "quorlset: 'BBS\\DISP\\DOORS.BBS': No such file or directory (no directory "
                       "'BBS\\DISP')\n"));
  EXPECT_NE(board.Read("QUORL.STA"), before["QUORL.STA"]);
}

// A fresh installation: the initialiser, then the recorder, then the
// operator renames a door and adds one.
TEST(InitialiserTest, FreshInstallation) {
  TempBoard board;
  board.SetUp({"Legend of the Red Dragon", "Trade Wars 2002"}, "Kim Walker");
  TestHost host(board.dir());
  InitialiseStatistics(host);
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

// Starting afresh keeps the counts so far as QUORL.BAK, byte for byte, and
// writes the same fresh QUORL.STA as on a new board; a QUORL.STA without a
// use is not kept, so a second run by mistake leaves the backup alone.
TEST(InitialiserTest, KeepsTheCountsSoFarAsABackup) {
  TempBoard board;
  board.SetUp({"Legend of the Red Dragon", "Trade Wars 2002"}, "Kim Walker");
  TestHost host(board.dir());
  InitialiseStatistics(host);
  const std::string fresh = board.Read("QUORL.STA");
  EXPECT_FALSE(Exists(board.dir() + "/QUORL.BAK"));

  RecordDoorUse(host, "2");
  const std::string counted = board.Read("QUORL.STA");
  InitialiseStatistics(host);
  EXPECT_EQ(board.Read("QUORL.BAK"), counted);
  EXPECT_EQ(board.Read("QUORL.STA"), fresh);

  InitialiseStatistics(host);
  EXPECT_EQ(board.Read("QUORL.BAK"), counted);
  EXPECT_EQ(board.Read("QUORL.STA"), fresh);

  // One that cannot be read as statistics may still hold counts: kept too.
  board.Write("QUORL.STA", "not statistics");
  InitialiseStatistics(host);
  EXPECT_EQ(board.Read("QUORL.BAK"), "not statistics");
  EXPECT_EQ(board.Read("QUORL.STA"), fresh);
}

}  // namespace
}  // namespace quorl::testing

namespace quorl::testing {
namespace {

// A file the settings name in a directory that does not exist: quorlset
// warns before it stops there, as every quorl run would.
TEST(InitialiserTest, WarnsOfAMissingDirectoryInTheSettings) {
  TempBoard board;
  board.SetUp({"A", "B"});
  board.Write("quorl.toml", "[lists]\nascii = 'TEXT/doors.asc'\nansi = 'NO/doors.ans'\n");
  board.MakeDir("TEXT");
  TestHost host(board.dir());
  StringSink warnings;
  EXPECT_EQ(FatalText([&] { InitialiseStatistics(host, warnings); }), "Path not found");
  EXPECT_EQ(warnings.bytes(),
            "quorlset: warning: ansi = 'NO/doors.ans' in quorl.toml: the directory 'NO' does "
            "not exist: quorl will leave the file unwritten (the door still runs; exit status 1), "
            "and quorlset will stop with \"Path not found\" there; make the directory (quorlset "
            "--check checks the whole set-up).\n");
  EXPECT_TRUE(Exists(board.Path("BBS/DISP/DOORS.BBS")));
}

}  // namespace
}  // namespace quorl::testing
