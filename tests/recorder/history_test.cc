// The history log of counted uses, and callers who are not counted.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board/settings.h"
#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "time,node,door,name,caller,seconds,status\r\n";

Settings WithHistory(const std::string& file) {
  Settings settings;
  settings.path = "quorl.toml";
  settings.history = HistorySettings{file};
  return settings;
}

// The log's lines without their CR LF; every line must end so.
std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(log.substr(start, end - start));
  }
  EXPECT_EQ(start, log.size()) << "the log does not end with a whole line";
  return lines;
}

// Whether a log line is a use as quorl writes one: a time with its offset,
// a node, the door, its name and the caller (none of them quoted here).
bool WellFormed(const std::string& line, const std::string& rest) {
  if (line.size() < 26 || line.substr(25, 1) != "," || line.substr(26) != rest) return false;
  const std::string pattern = "dddd-dd-ddTdd:dd:dd+dd:dd";
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i], c = line[i];
    const bool fits = p == 'd'   ? std::isdigit(static_cast<unsigned char>(c)) != 0
                      : p == '+' ? c == '+' || c == '-'
                                 : c == p;
    if (!fits) return false;
  }
  return true;
}

// Door 0 and callers on the list count nothing and log nothing; the door
// lists are rewritten all the same.
TEST(HistoryTest, ExcludedCallersAreNeitherCountedNorLogged) {
  TempBoard board;
  board.SetUp({"One", "Two"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  Settings settings = WithHistory("QUORL.LOG");
  settings.exclude = {"SYSOP", "Test User"};
  TestHost host(board.dir());
  RecordDoorUse(host, "2", settings);
  const std::string statistics = board.Read("QUORL.STA");
  const std::string list = board.Read("BBS/DISP/DOORS.BBS");
  const std::string log = board.Read("QUORL.LOG");
  EXPECT_EQ(log, std::string(kHeader) + "1994-03-07T21:07:33+01:00,1,2,Two,Jane Doe,,\r\n");

  for (const char* caller : {"Sysop", "TEST USER   ", "test user"}) {
    SCOPED_TRACE(caller);
    board.SetCaller(caller);
    fs::remove(board.Path("BBS/DISP/DOORS.BBS"));
    fs::remove(board.Path("BBS/DISP/DOORS.RIP"));
    host.today = {1994, 3, 9};
    RecordDoorUse(host, "2", settings);
    EXPECT_EQ(board.Read("QUORL.STA"), statistics);
    EXPECT_EQ(board.Read("BBS/DISP/DOORS.BBS"), list);
    EXPECT_TRUE(Exists(board.Path("BBS/DISP/DOORS.RIP")));
    EXPECT_EQ(board.Read("QUORL.LOG"), log);
  }
  board.SetCaller("Jane Doe");
  RecordDoorUse(host, "0", settings);
  EXPECT_EQ(board.Read("QUORL.LOG"), log);
  // Another caller is counted and logged.
  board.SetCaller("Sysop Two");
  RecordDoorUse(host, "1", settings);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0), "One|Sysop Two|03-09-1994| 1 |");
  EXPECT_EQ(board.Read("QUORL.LOG"), log + "1994-03-09T21:07:33+01:00,1,1,One,Sysop Two,,\r\n");
}

// A use is dated by one reading of the clock: a use a moment before midnight
// is that day's in QUORL.STA and in the log alike, whatever a second reading
// would give.
TEST(HistoryTest, OneClockReadingDatesTheUse) {
  struct MidnightHost : TestHost {
    using TestHost::TestHost;
    Date Today() override { return {1994, 3, 8}; }  // the clock read a moment later
    LocalTime Now() override { return {{1994, 3, 7}, 23, 59, 59, 60}; }
  };
  TempBoard board;
  board.SetUp({"One"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  MidnightHost host(board.dir());
  RecordDoorUse(host, "1", WithHistory("QUORL.LOG"));
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0), "One|Jane Doe|03-07-1994| 1 |");
  EXPECT_EQ(board.Read("QUORL.LOG"),
            std::string(kHeader) + "1994-03-07T23:59:59+01:00,1,1,One,Jane Doe,,\r\n");
}

// A line that a crash cut short is cut off by the next run's append; a log
// that cannot be written stops the run once the use is saved.
TEST(HistoryTest, ATornLastLineIsRepairedByTheNextAppend) {
  TempBoard board;
  board.SetUp({"One"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  board.MakeDir("logs");
  const Settings settings = WithHistory("logs/uses.csv");
  TestHost host(board.dir());
  RecordDoorUse(host, "1", settings);
  const std::string line = "1994-03-07T21:07:33+01:00,1,1,One,Jane Doe,,\r\n";
  board.Write("logs/uses.csv", board.Read("logs/uses.csv") + "1994-03-07T21:07");
  RecordDoorUse(host, "1", settings);
  EXPECT_EQ(board.Read("logs/uses.csv"), kHeader + line + line);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0), "One|Jane Doe|03-07-1994| 2 |");

  fs::remove(board.Path("logs/uses.csv"));
  board.MakeDir("logs/uses.csv");
  // A log that is no file is refused before the use is counted.
  EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1", settings); }), "Illegal function call");
  EXPECT_NE(FatalDetail([&] {
              RecordDoorUse(host, "1", settings);
            }).find("[history] file = 'logs/uses.csv' names a directory"),
            std::string::npos);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0), "One|Jane Doe|03-07-1994| 2 |");
}

// The built quorl on logs with a last line that lacks its line end and on
// files that are not a log as quorl writes it: a whole entry is completed
// and kept; a file not quorl's is left as it was, and the use is counted in
// QUORL.STA and the door list all the same, the run ending with the report.
TEST(HistoryTest, TheLogsRepairCutsOnlyWhatIsTorn) {
  constexpr char kSettings[] = "[history]\nfile = 'QUORL.LOG'\n";
  if (!ParseSettings(kSettings, "quorl.toml").history) {
    GTEST_SKIP() << "this build does not read the settings file";
  }
  const std::string entry = "1994-03-07T21:07:33+01:00,1,1,One,Jane Doe";
  std::string cr_log = kHeader;
  for (int i = 0; i < 100; ++i) cr_log += entry + "\r";
  const struct {
    std::string log;
    std::string kept;  // before the new line; empty: the log left as it was
    std::string why;
  } cases[] = {
      {kHeader + entry, kHeader + entry + "\r\n", ""},
      {kHeader + entry + "\r\n" + entry.substr(0, 30), kHeader + entry + "\r\n", ""},
      {cr_log, "", "its lines end in CR alone"},
      {entry + "\r\n" + entry + "\r\n", "", "its first line is not the header"},
      {kHeader + entry + "\r\n" + std::string("\x00\x01\x02\xFF", 4), "",
       "its last line holds bytes that are not text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log.substr(0, 80));
    TempBoard board;
    board.SetUp({"One"}, "Jane Doe");
    board.Write("QUORL.STA", "");
    board.Write("quorl.toml", kSettings);
    board.Write("QUORL.LOG", c.log);
    const ProcessResult result = RunProcess(QuorlProgram(), {"1"}, board.dir());
    EXPECT_NE(Records(board.Read("QUORL.STA")).at(0).find("| 1 |"), std::string::npos);
    EXPECT_NE(board.Read("BBS/DISP/DOORS.BBS").find("Jane Doe"), std::string::npos);
    if (c.kept.empty()) {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(board.Read("QUORL.LOG"), c.log);
      EXPECT_EQ(result.out, "");  // the caller's screen: the log is the operator's business
      EXPECT_NE(result.err.find("'QUORL.LOG': not a history log as quorl writes it (" + c.why),
                std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find("this use is counted in QUORL.STA but not logged"),
                std::string::npos)
          << result.err;
    } else {
      EXPECT_EQ(result.status, 0) << result.err;
      const std::string log = board.Read("QUORL.LOG");
      EXPECT_EQ(log.substr(0, c.kept.size()), c.kept);
      const std::vector<std::string> lines = LogLines(log.substr(c.kept.size()));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_TRUE(WellFormed(lines[0], "1,1,One,Jane Doe,,")) << lines[0];
    }
  }
}

// Runs from several processes at once leave one whole line for each use.
TEST(HistoryTest, ConcurrentRunsLogEveryUse) {
  constexpr char kSettings[] = "[history]\nfile = 'QUORL.LOG'\n";
  if (!ParseSettings(kSettings, "quorl.toml").history) {
    GTEST_SKIP() << "this build does not read the settings file";
  }
  TempBoard board;
  board.SetUp({"One"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
  constexpr int kProcesses = 4, kRunsEach = 5;
  std::vector<std::thread> loops;
  std::vector<int> failures(kProcesses, 0);
  for (int p = 0; p < kProcesses; ++p) {
    loops.emplace_back([&, p] {
      for (int run = 0; run < kRunsEach; ++run) {
        if (RunProcess(QuorlProgram(), {"1"}, board.dir()).status != 0) ++failures[p];
      }
    });
  }
  for (std::thread& loop : loops) loop.join();
  EXPECT_EQ(failures, std::vector<int>(kProcesses, 0));
  const std::vector<std::string> lines = LogLines(board.Read("QUORL.LOG"));
  ASSERT_EQ(lines.size(), size_t{kProcesses * kRunsEach + 1});
  EXPECT_EQ(lines[0] + "\r\n", kHeader);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_TRUE(WellFormed(lines[i], "1,1,One,Jane Doe,,")) << lines[i];
  }
  EXPECT_NE(Records(board.Read("QUORL.STA")).at(0).find("| 20 |"), std::string::npos);
}

}  // namespace
}  // namespace quorl::testing

namespace quorl::testing {
namespace {

// quorl rewrites the bulletins of its settings after each counted use, the
// use just logged included; door 0 leaves them as they are.
TEST(HistoryTest, BulletinsFollowEveryCountedUse) {
  TempBoard board;
  board.SetUp({"Legend of the Red Dragon", "Trade Wars 2002"}, "First Caller");
  board.Write("QUORL.STA", "");
  board.MakeDir("TEXT");
  board.Write("quorl.toml",
              "[history]\n"
              "[[bulletin]]\ntitle = 'Last plays'\nkind = 'recent'\nbbs = 'TEXT/RECENT.BBS'\n"
              "[[bulletin]]\ntitle = 'Most played'\nkind = 'top'\nascii = 'TEXT/top.asc'\n");
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  board.SetCaller("Second Caller");
  RecordDoorUse(host, "1");
  RecordDoorUse(host, "2");
  const std::string recent = Visible(board.Read("TEXT/RECENT.BBS"));
  EXPECT_NE(recent.find("Second Caller"), std::string::npos) << recent;
  EXPECT_NE(recent.find("First Caller"), std::string::npos) << recent;
  const std::string top = board.Read("TEXT/top.asc");
  const size_t trade_wars = top.find("Trade Wars 2002");
  const size_t lord = top.find("Legend of the Red Dragon");
  ASSERT_NE(trade_wars, std::string::npos) << top;
  ASSERT_NE(lord, std::string::npos) << top;
  EXPECT_LT(trade_wars, lord) << "two uses rank above one";
  const auto before = Snapshot(board.dir() + "/TEXT");
  RecordDoorUse(host, "0");
  EXPECT_EQ(Snapshot(board.dir() + "/TEXT"), before);
}

}  // namespace
}  // namespace quorl::testing
