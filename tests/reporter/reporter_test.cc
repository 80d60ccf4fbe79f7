// quorlstat as a program, on a scratch copy of a board with a history log:
// what it prints for programs, compared whole, and its exit statuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "reporter/reporter_run.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"

namespace quorl::testing {
namespace {

// The board's history holds quoted and renamed names, a door not on the
// board, bad lines, an entry after 14 December 2026 and a torn last line.
TEST(QuorlstatTest, DataForProgramsAsOfADate) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  const std::map<std::string, std::vector<std::string>> runs = {
      {"quorlstat.json", {"--json", "--as-of", "2026-12-14"}},
      {"quorlstat-7d.csv", {"--csv", "--period", "7d", "--as-of", "2026-12-14"}},
      {"door1-month.json", {"--door", "1", "--period", "month", "--json", "--as-of=2026-12-14"}},
      {"door2.csv", {"--door", "2", "--csv", "--as-of", "2026-12-14"}},
      {"table-year.txt", {"--period", "year", "--top", "3", "--as-of", "2026-12-14"}},
  };
  const std::map<std::string, std::string> before = Snapshot(board.dir());
  for (const auto& [file, args] : runs) {
    SCOPED_TRACE(file);
    const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "colour without a terminal";
    board.Write("out/" + file, result.out);
  }
  ExpectGoldenFiles(Fixture("history_board.report"), board.Path("out"));
  std::map<std::string, std::string> after = Snapshot(board.dir());
  for (const auto& [file, args] : runs) after.erase("out/" + file);
  EXPECT_TRUE(after == before) << "quorlstat wrote a file";
}

// A log with door sessions: the time played and the timed sessions by door
// and period, the doors by time, and a door whose last sessions failed. The
// log holds a five-column line among the seven and a session after the
// as-of date.
TEST(QuorlstatTest, TimePlayedAndBrokenDoors) {
  TempBoard board;
  board.CopyFrom(Fixture("session_board"));
  const std::map<std::string, std::vector<std::string>> runs = {
      {"quorlstat.json", {"--json", "--as-of", "2026-12-14"}},
      {"table-month.txt", {"--period", "month", "--as-of", "2026-12-14"}},
      {"by-time-7d.txt", {"--by", "time", "--period", "7d", "--as-of", "2026-12-14"}},
      {"by-time.csv", {"--csv", "--by", "time", "--period", "month", "--as-of", "2026-12-14"}},
      {"table-today.txt", {"--period", "today", "--as-of", "2026-12-01"}},
      {"callers-month.txt", {"--callers", "--period", "month", "--as-of", "2026-12-14"}},
      {"callers-door5.json", {"--callers", "--door", "5", "--json", "--as-of", "2026-12-14"}},
      {"callers.csv", {"--callers", "--csv", "--as-of", "2026-12-14"}},
  };
  for (const auto& [file, args] : runs) {
    SCOPED_TRACE(file);
    const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(result.status, 0) << result.err;
    board.Write("out/" + file, result.out);
  }
  ExpectGoldenFiles(Fixture("session_board.report"), board.Path("out"));

  // A caller on the list of callers not counted never appears, also where
  // the log holds plays from before.
  board.Write("quorl.toml", "[count]\nexclude = ['alex chen']\n");
  const ProcessResult result = RunProcess(QuorlstatProgram(), {"--callers", "--csv"}, board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("Alex"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Jane Doe"), std::string::npos) << result.out;
}

TEST(QuorlstatTest, MissingLogIsAnEmptyHistory) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  std::filesystem::remove(board.Path("QUORL.LOG"));
  const ProcessResult result = RunProcess(QuorlstatProgram(), {"--json"}, board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\"entries\": 0,\n    \"first\": null,\n    \"last\": null"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"recent\": []"), std::string::npos) << result.out;
}

TEST(QuorlstatTest, ExitStatuses) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // found in standard error
  } cases[] = {
      {{"--period", "week"}, 2, "--period is one of"},
      {{"--json", "--csv"}, 2, "choose one of --json and --csv"},
      {{"--door", "6"}, 2, "door 6 is not on this board"},
      {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {{"--version"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProcessResult result = RunProcess(QuorlstatProgram(), c.args, board.dir());
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  EXPECT_EQ(RunProcess(QuorlstatProgram(), {"--version"}, board.dir()).out.rfind("quorlstat ", 0),
            0u);

  TempBoard empty;
  const ProcessResult result = RunProcess(QuorlstatProgram(), {}, empty.dir());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("QUORL.CFG"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

// A mistake in the settings is a usage error for the report: status 2, and
// the file, line and column on standard error.
TEST(QuorlstatTest, BadSettingsAreStatusTwo) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  board.Write("quorl.toml", "[history]\nfile = 'QUORL.LOG'\nfiel = 'x'\n");
  const ProcessResult result = RunProcess(QuorlstatProgram(), {"--json"}, board.dir());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("line 3, column 1: unknown key 'fiel' in [history]"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, "");
}

// Colour only on a terminal, and never with NO_COLOR set.
TEST(QuorlstatTest, ColourOnATerminalUnlessNoColor) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  struct TerminalHost : TestHost {
    using TestHost::TestHost;
    bool terminal = true;
    bool OutputIsTerminal() override { return terminal; }
  } host(board.dir());
  struct Case {
    bool terminal;
    const char* noColor;
    bool colour;
  } cases[] = {
      {true, nullptr, true}, {true, "", true}, {true, "1", false}, {false, nullptr, false}};
  for (const Case& c : cases) {
    host.terminal = c.terminal;
    host.env.erase("NO_COLOR");
    if (c.noColor != nullptr) host.env["NO_COLOR"] = c.noColor;
    StringSink out, err;
    EXPECT_EQ(RunReporter(host, {"--period", "7d"}, out, err), 0) << err.bytes();
    EXPECT_EQ(out.bytes().find("\x1b[") != std::string::npos, c.colour)
        << c.terminal << " " << (c.noColor ? c.noColor : "(unset)");
  }
}

}  // namespace
}  // namespace quorl::testing
