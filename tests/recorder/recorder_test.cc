// The recorder run on scratch boards, in process, with the date fixed at
// 7 March 1994 and faults injected through the test host.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
#include "tests/test_support.h"
#include "util/operator_text.h"
#include "util/text_reader.h"

namespace quorl::testing {
namespace {

TEST(RecorderTest, GoldenBoards) {
  const struct {
    const char* board;
    const char* command;
  } cases[] = {
      {"small_board", "2"},        // one use of door 2 on a board of three doors
      {"edge_board", "11"},        // the column edge cases of the door lists
      {"empty_board", ""},         // no doors, no argument
      {"reconcile_added", "2"},    // a door renamed, two added at the end
      {"reconcile_removed", "1"},  // a door removed from the middle
      {"hand_edited", "4"},        // reading rules and number forms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    TempBoard board;
    board.CopyFrom(Fixture(c.board));
    TestHost host(board.dir());
    RecordDoorUse(host, c.command);
    ExpectGoldenFiles(Fixture(std::string(c.board) + ".expected"), board.dir());
    // Nothing is left behind but the files the run replaced.
    std::set<std::string> names;
    for (const auto& [name, bytes] : Snapshot(board.dir())) names.insert(name);
    for (const auto& [name, bytes] : Snapshot(Fixture(c.board))) names.erase(name);
    for (const char* written : {"BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"}) names.erase(written);
    EXPECT_TRUE(names.empty()) << *names.begin();
  }
}

TEST(RecorderTest, RecordsTheCallerAndCountsUses) {
  TempBoard board;
  board.SetUp({"Legend of the Red Dragon", "Trade Wars 2002"}, "First Caller");
  board.Write("QUORL.STA", "");
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  board.SetCaller("Second Caller");
  host.today = {1994, 3, 8};
  RecordDoorUse(host, "2");
  EXPECT_EQ(board.Read("QUORL.STA"),
            CrLf({"Legend of the Red Dragon", "MIRROWEN SOFTWARE", "03-07-1994", " 0 ",
                  "Trade Wars 2002", "Second Caller", "03-08-1994", " 2 "}));
  EXPECT_NE(board.Read("BBS/DISP/DOORS.BBS").find("Second Caller     @0F@\xB3@74@ 03-08-1994"),
            std::string::npos);
  EXPECT_NE(board.Read("BBS/DISP/DOORS.RIP").find("Second Caller     @0F@\xB3@74@ 03-08-1994"),
            std::string::npos);
}

TEST(RecorderTest, DoorNumbers) {
  const struct {
    const char* command;
    const char* counts;  // the uses of doors 1 to 3 after the run
  } cases[] = {
      {"1", "100"},   {"2.6", "001"}, {"2.5", "010"},  {"&H3", "001"}, {"", "000"},
      {"ABC", "000"}, {"0", "000"},   {"-0.4", "000"}, {"3.4", "001"},
  };
  for (const auto& c : cases) {
    TempBoard board;
    board.SetUp({"One", "Two", "Three"});
    board.Write("QUORL.STA", "");
    TestHost host(board.dir());
    // Door 0 counts nowhere: the run says so.
    EXPECT_EQ(RecordDoorUse(host, c.command), std::string_view(c.counts) == "000"
                                                  ? RunOutcome::kNotCounted
                                                  : RunOutcome::kRecorded);
    std::string counts;
    TextReader file(board.Read("QUORL.STA"));
    for (int door = 1; door <= 3; ++door) {
      for (int line = 1; line <= 3; ++line) file.ReadLine();
      counts += std::to_string(static_cast<int>(file.ReadNumberItem()));
    }
    EXPECT_EQ(counts, c.counts) << '"' << c.command << '"';
  }
}

TEST(RecorderTest, ACallerNotCountedIsNotCountedAnywhere) {
  TempBoard board;
  board.SetUp({"One", "Two"}, "SYSOP");
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", "[count]\nexclude = ['SYSOP']\n");
  TestHost host(board.dir());
  EXPECT_EQ(RecordDoorUse(host, "2"), RunOutcome::kNotCounted);
  board.SetCaller("Jane Doe");
  EXPECT_EQ(RecordDoorUse(host, "2"), RunOutcome::kRecorded);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(1), "Two|Jane Doe|03-07-1994| 1 |");
}

// Last users stored before callers' names were filtered, or edited by hand,
// are shown filtered in both lists; the statistics file keeps them as they are.
TEST(RecorderTest, StoredLastUsersAreShownFiltered) {
  TempBoard board;
  board.SetUp({"One", "Two", "Three", "Four"});
  const std::string statistics =
      CrLf({"One", "@CLS@Old", "01-01-1994", " 1 ", "Two", "Esc\x1B[2J\x07\x7F", "01-02-1994",
            " 2 ", "Three", "A hand-edited @0F@ wider one\x1B", "01-03-1994", " 3 ", "Four",
            "Kim Walker", "01-04-1994", " 4 "});
  board.Write("QUORL.STA", statistics);
  TestHost host(board.dir());
  RecordDoorUse(host, "0");
  EXPECT_EQ(board.Read("QUORL.STA"), statistics);
  const auto tail = [](const std::string& user_cell) {
    return "@74@" + user_cell + " @0F@\xB3@74@ ";
  };
  const std::string shown[] = {
      tail("?CLS?Old         "),
      tail("Esc?[2J??        "),
      tail("A hand-edited ?0F? wider one?"),  // longer than a caller's name: shown whole
      tail("Kim Walker       "),
  };
  for (const char* list : {"BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"}) {
    std::string bytes = board.Read(list);
    for (const std::string& cell : shown) {
      EXPECT_NE(bytes.find(cell), std::string::npos) << list << ": " << cell;
    }
    EXPECT_EQ(bytes.find('\x1B'), std::string::npos) << list;
    EXPECT_EQ(bytes.find("@CLS@Old"), std::string::npos) << list;
  }
}

TEST(RecorderTest, AnEmptyCallerNameGetsTheDefault) {
  TempBoard board;
  board.SetUp({"One"}, "");
  board.Write("QUORL.STA", "");
  TestHost host(board.dir());
  RecordDoorUse(host, "1");
  EXPECT_EQ(board.Read("QUORL.STA"), CrLf({"One", "MIRROWEN SOFTWARE", "03-07-1994", " 1 "}));
}

// A failure before anything is written leaves every file as it was.
TEST(RecorderTest, FailuresBeforeWriting) {
  // Node 1's drop file in the operator's line: the path on this machine, not
  // the board's name with its backslashes.
  const std::string drop_file =
      kPathSeparator == '/' ? "'BBS/WCWORK/NODE1/DOOR.SYS'" : "'BBS\\WCWORK\\NODE1\\DOOR.SYS'";
  const struct {
    const char* what;
    std::function<void(TempBoard&)> setup;
    const char* command;
    const char* error;
    std::string detail;  // for the operator, on standard error
  } cases[] = {
      {"no configuration", [](TempBoard& b) { std::filesystem::remove(b.Path("QUORL.CFG")); }, "1",
       "File not found",
       "'QUORL.CFG': No such file or directory (in the working directory '{board}')"},
      {"fewer names than doors",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS", "4", "A", "B", "C"}));
       },
       "1", "Input past end of file", "'QUORL.CFG': the file ends after line 6"},
      {"no door count",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS"}));
       },
       "1", "Input past end of file", "'QUORL.CFG': the file ends after line 2"},
      {"negative door count",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS", "-1"}));
       },
       "1", "Subscript out of range", "the door count in QUORL.CFG is -1, outside 0 to 16383"},
      {"too many doors",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS", "16383.5"}));
       },
       "1", "Subscript out of range",
       "the door count in QUORL.CFG is 16383.5 (rounded 16384), outside 0 to 16383"},
      {"door count beyond 16 bits",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS", "40000"}));
       },
       "1", "Overflow", "the door count in QUORL.CFG is 40000, outside -32768 to 32767"},
      {"a name too long for a text",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS", "1", std::string(32768, 'x')}));
       },
       "1", "Illegal function call", "'QUORL.CFG': line 4 is longer than 32767 characters"},
      {"no drop file",
       [](TempBoard& b) { std::filesystem::remove(b.Path("BBS/WCWORK/NODE1/DOOR.SYS")); }, "1",
       "File not found", drop_file + ": No such file or directory"},
      {"no drop file directory",
       [](TempBoard& b) { std::filesystem::remove_all(b.Path("BBS/WCWORK")); }, "1",
       "Path not found",
       drop_file + ": No such file or directory (no directory '" + ShownPath("BBS/WCWORK") + "')"},
      {"a short drop file",
       [](TempBoard& b) {
         b.Write("BBS/WCWORK/NODE1/DOOR.SYS", CrLf({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
       },
       "1", "Input past end of file", drop_file + ": the file ends after line 9"},
      {"a drop file with mixed line ends",  // one CR: no LF counts as a line end
       [](TempBoard& b) {
         b.Write("BBS/WCWORK/NODE1/DOOR.SYS", "1\r\n2\n3\n4\n5\n6\n7\n8\n9\nName\n");
       },
       "1", "Input past end of file",
       drop_file + ": the file ends after line 2; its lines end in both CR LF and LF alone, and"
                   " only CR LF ends a line in a file that has any: save it with CR LF line ends"
                   " throughout"},
      {"a configuration with mixed line ends",
       [](TempBoard& b) { b.Write("QUORL.CFG", "c\r\nBBS\n1\nA\n"); }, "1",
       "Input past end of file",
       "'QUORL.CFG': the file ends after line 2; its lines end in both CR LF and LF alone, and"
       " only CR LF ends a line in a file that has any: save it with CR LF line ends"
       " throughout"},
      {"no statistics", [](TempBoard& b) { std::filesystem::remove(b.Path("QUORL.STA")); }, "1",
       "File not found",
       "'QUORL.STA': No such file or directory (in the working directory '{board}')"},
      {"statistics cut inside a record",
       [](TempBoard& b) {
         b.Write("QUORL.STA", CrLf({"Legend of the Red Dragon", "Kim", "11-30-1993", " 4 ",
                                    "Trade Wars 2002", "Alex"}));
       },
       "1", "Input past end of file", "'QUORL.STA': the file ends after line 6"},
      {"statistics ending in an empty line",
       [](TempBoard& b) {
         b.Write("QUORL.STA", CrLf({"Legend of the Red Dragon", "Kim", "11-30-1993", " 4 ", ""}));
       },
       "1", "Input past end of file", "'QUORL.STA': the file ends after line 5"},
      {"statistics file is a directory",
       [](TempBoard& b) {
         std::filesystem::remove(b.Path("QUORL.STA"));
         b.MakeDir("QUORL.STA");
       },
       "1", "Path/File access error", "'QUORL.STA': Is a directory"},
      {"door number beyond 16 bits", nullptr, "40000", "Overflow",
       "the door number is 40000, outside -32768 to 32767"},
      {"door number beyond a number", nullptr, "1E39", "Overflow",
       "the number \"1E39\" is too large"},
      {"door number below the table", nullptr, "-1", "Subscript out of range",
       "the door number is -1, outside 0 to 3 (the doors in QUORL.CFG)"},
      {"door number above the table", nullptr, "4", "Subscript out of range",
       "the door number is 4, outside 0 to 3 (the doors in QUORL.CFG)"},
      {"door number rounding above the table", nullptr, "3.5", "Subscript out of range",
       "the door number is 3.5 (rounded 4), outside 0 to 3 (the doors in QUORL.CFG)"},
      // A door count of 2.6 makes a table up to entry 3, but only doors 1 and
      // 2 are saved and listed: a use of door 3 would be stored nowhere.
      {"door number above the last door of a fractional count",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BBS", "2.6", "Legend of the Red Dragon",
                                    "Trade Wars 2002", "Barren Realms Elite"}));
       },
       "3", "Subscript out of range",
       "the door number is 3, outside 0 to 2 (the doors in QUORL.CFG)"},
      {"a board root the board cannot name",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "BB<S", "1", "A"}));
       },
       "1", "Bad file name",
       "'BB<S\\WCWORK\\NODE1\\DOOR.SYS': not a file name the board can use: it holds the "
       "character '<'"},
#ifndef _WIN32  // drives are Linux's to map: on Windows C: is the machine's own
      {"a drive without its variable",
       [](TempBoard& b) {
         b.Write("QUORL.CFG", CrLf({"c", "C:\\BBS", "1", "A"}));
       },
       "1", "Path not found",
       "'C:\\BBS\\WCWORK\\NODE1\\DOOR.SYS': drive C: has no directory; set QUORL_DRIVE_C to the "
       "directory that stands for it"},
#endif
  };
  for (const auto& c : cases) {
    TempBoard board;
    board.CopyFrom(Fixture("small_board"));
    TestHost host(board.dir());
    if (c.setup) c.setup(board);
    auto before = Snapshot(board.dir());
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, c.command); }), c.error) << c.what;
    std::string detail = c.detail;
    if (size_t at = detail.find("{board}"); at != std::string::npos) {
      detail.replace(at, 7, ShownPath(board.dir()));
    }
    EXPECT_EQ(FatalDetail([&] { RecordDoorUse(host, c.command); }), detail) << c.what;
    EXPECT_TRUE(Snapshot(board.dir()) == before) << c.what << ": a file was written";
  }
}

// An operating-system error on opening a file maps onto its error text, and
// the run stops before writing anything.
TEST(RecorderTest, ReadFaults) {
  const struct {
    int fault;
    const char* error;
  } cases[] = {
      {EMFILE, "Too many files"},   {ENFILE, "Too many files"}, {EACCES, "Path/File access error"},
      {EBUSY, "Permission denied"}, {EIO, "Device I/O error"},  {ENOMEM, "Out of memory"},
      {ENXIO, "Disk not ready"},    {ELOOP, "Path/File access error"},
  };
  for (const auto& c : cases) {
    TempBoard board;
    board.CopyFrom(Fixture("small_board"));
    TestHost host(board.dir());
    host.readFault = c.fault;
    auto before = Snapshot(board.dir());
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1"); }), c.error) << c.fault;
    EXPECT_TRUE(Snapshot(board.dir()) == before) << c.fault;
  }
}

// Writing fails: every file written before stays whole, the file being
// written keeps its previous bytes, and no scratch file is left behind.
TEST(RecorderTest, FailuresWhileWriting) {
  const struct {
    const char* what;
    int failWrite;  // the file, counted from 1, whose writing fails with `fault`
    int fault;
    std::function<void(TempBoard&)> setup;
    const char* error;
    int files_written;  // of QUORL.STA, DOORS.BBS and DOORS.RIP, in that order
  } cases[] = {
      {"full disk on the statistics", 1, ENOSPC, nullptr, "Disk full", 0},
      {"full disk on the door list screen", 2, ENOSPC, nullptr, "Disk full", 1},
      {"full disk on the RIP list", 3, ENOSPC, nullptr, "Disk full", 2},
      {"quota exceeded", 1, EDQUOT, nullptr, "Disk full", 0},
      {"device failure", 1, EIO, nullptr, "Device I/O error", 0},
      {"write-protected disk", 2, EROFS, nullptr, "Permission denied", 1},
      {"no display directory", 0, 0,
       [](TempBoard& b) { std::filesystem::remove_all(b.Path("BBS/DISP")); }, "Path not found", 1},
      {"door list screen is a directory", 0, 0,
       [](TempBoard& b) {
         std::filesystem::remove(b.Path("BBS/DISP/DOORS.BBS"));
         b.MakeDir("BBS/DISP/DOORS.BBS");
       },
       "Path/File access error", 1},
      {"read-only door list screen", 0, 0,
       [](TempBoard& b) { ::chmod(b.Path("BBS/DISP/DOORS.BBS").c_str(), 0444); },
       "Path/File access error", 1},
      {"read-only RIP list", 0, 0,
       [](TempBoard& b) {
         b.Write("BBS/DISP/DOORS.RIP", "old RIP list\r\n");
         ::chmod(b.Path("BBS/DISP/DOORS.RIP").c_str(), 0444);
       },
       "Path/File access error", 2},
  };
  const char* outputs[] = {"QUORL.STA", "BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"};
  TempBoard reference;  // the same run without a fault
  reference.CopyFrom(Fixture("small_board"));
  TestHost reference_host(reference.dir());
  RecordDoorUse(reference_host, "2");

  for (const auto& c : cases) {
    TempBoard board;
    board.CopyFrom(Fixture("small_board"));
    TestHost host(board.dir());
    host.failWrite = c.failWrite;
    host.fault = c.fault;
    if (c.setup) c.setup(board);
    auto before = Snapshot(board.dir());
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "2"); }), c.error) << c.what;
    auto after = Snapshot(board.dir());
    for (int i = 0; i < 3; ++i) {
      if (i < c.files_written) {
        EXPECT_EQ(after[outputs[i]], reference.Read(outputs[i])) << c.what << ": " << outputs[i];
      } else {
        EXPECT_EQ(after.count(outputs[i]), before.count(outputs[i]))
            << c.what << ": " << outputs[i];
        if (before.count(outputs[i])) {
          EXPECT_EQ(after[outputs[i]], before[outputs[i]]) << c.what << ": " << outputs[i];
        }
      }
    }
    for (const char* output : outputs) before.erase(output), after.erase(output);
    EXPECT_TRUE(after == before) << c.what << ": a scratch file was left behind";
  }
}

TEST(RecorderTest, ReplacingKeepsPermissions) {
  TempBoard board;
  board.CopyFrom(Fixture("small_board"));
  ::chmod(board.Path("QUORL.STA").c_str(), 0640);
  struct stat st;
  // What the system keeps of 0640 (on Windows, only "not read-only").
  ASSERT_EQ(::stat(board.Path("QUORL.STA").c_str(), &st), 0);
  const unsigned kept = st.st_mode & 07777;
  TestHost host(board.dir());
  RecordDoorUse(host, "1");
  ASSERT_EQ(::stat(board.Path("QUORL.STA").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, kept);
  ASSERT_EQ(::stat(board.Path("BBS/DISP/DOORS.RIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, host.NewFileMode());
}

#ifndef _WIN32  // on Windows C: is the machine's own (ProcessWindowsTest)
TEST(RecorderTest, BoardOnADrive) {
  TempBoard board;
  board.CopyFrom(Fixture("small_board"));
  board.Write("QUORL.CFG", CrLf({"c", "C:\\NIGHTOWL", "1", "Legend of the Red Dragon"}));
  std::filesystem::rename(board.Path("BBS"), board.Path("NIGHTOWL"));
  TestHost host(board.dir());
  host.env["QUORL_DRIVE_C"] = board.dir();
  RecordDoorUse(host, "1");
  EXPECT_TRUE(Exists(board.Path("NIGHTOWL/DISP/DOORS.RIP")));
}
#endif

// Names are matched ignoring case, as DOS matches them: files that exist
// under other spellings are replaced, never joined by a second file.
TEST(RecorderTest, NamesOnDiskInOtherCases) {
  TempBoard board;
  board.CopyFrom(Fixture("small_board"));
  namespace fs = std::filesystem;
  // Through a third name: Wine takes a rename that changes
  // only the case as no change at all.
  auto rename = [&](const std::string& from, const std::string& to) {
    fs::rename(board.Path(from), board.Path(to + ".tmp"));
    fs::rename(board.Path(to + ".tmp"), board.Path(to));
  };
  rename("QUORL.CFG", "quorl.cfg");
  rename("QUORL.STA", "Quorl.Sta");
  rename("BBS/DISP/DOORS.BBS", "BBS/DISP/doors.bbs");
  rename("BBS/DISP", "BBS/disp");
  rename("BBS/WCWORK/NODE1", "BBS/WCWORK/node1");
  rename("BBS/WCWORK/node1/DOOR.SYS", "BBS/WCWORK/node1/door.sys");
  rename("BBS", "bbs");
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  EXPECT_EQ(ListNames(board.dir()), (std::vector<std::string>{"Quorl.Sta", "bbs", "quorl.cfg"}));
  EXPECT_EQ(ListNames(board.Path("bbs/disp")),
            (std::vector<std::string>{"DOORS.RIP", "doors.bbs"}));
  EXPECT_NE(board.Read("Quorl.Sta").find("Maria Gonzales"), std::string::npos);
  EXPECT_NE(board.Read("bbs/disp/doors.bbs").find("Maria Gonzales"), std::string::npos);
}

}  // namespace
}  // namespace quorl::testing
