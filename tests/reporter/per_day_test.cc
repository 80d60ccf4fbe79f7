// quorlstat --per-day: each door's uses per day in the period, over the
// period's calendar days up to the as-of day (for all, from the log's first
// day), in the table and the CSV; nothing changes without it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/testing/screen_grid.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// The fields of a CSV line without quotes in it.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

std::string Quorlstat(const TempBoard& board, const std::vector<std::string>& args) {
  const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// The board's log begins on 2025-12-31; the as-of day is 2026-12-14.
TEST(QuorlstatPerDayTest, UsesOverThePeriodsDaysInTheCsvAndTheTable) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  const struct {
    const char* period;
    int days;
  } periods[] = {{"today", 1}, {"7d", 7}, {"30d", 30}, {"month", 14}, {"year", 348}, {"all", 349}};
  for (const auto& p : periods) {
    SCOPED_TRACE(p.period);
    const std::vector<std::string> base = {"--csv", "--period", p.period, "--as-of", "2026-12-14"};
    std::vector<std::string> args = base;
    args.push_back("--per-day");
    const std::string without = Quorlstat(board, base), with = Quorlstat(board, args);
    // The same rows, each with the uses per day after it.
    size_t at = 0, from = 0;
    int rows = 0;
    for (size_t end; (end = with.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = with.substr(at, end - at);
      const size_t plain_end = without.find("\r\n", from);
      ASSERT_NE(plain_end, std::string::npos);
      const std::string plain = without.substr(from, plain_end - from);
      from = plain_end + 2;
      if (at == 0) {
        EXPECT_EQ(line, plain + ",per_day");
        continue;
      }
      ASSERT_EQ(line.substr(0, plain.size() + 1), plain + ",") << line;
      if (plain.find('"') != std::string::npos) continue;  // a quoted name: not split here
      const std::vector<std::string> fields = Fields(line);
      char expected[32];
      std::snprintf(expected, sizeof expected, "%.1f", std::stod(fields.at(3)) / p.days);
      EXPECT_EQ(fields.back(), expected) << line;
      ++rows;
    }
    EXPECT_GT(rows, 0);
    EXPECT_EQ(from, without.size());
  }
  // The table: a column after the uses.
  const std::string table =
      Quorlstat(board, {"--period", "month", "--as-of", "2026-12-14", "--top", "1", "--per-day"});
  EXPECT_NE(table.find("     Uses  Per day   Share  "), std::string::npos) << table;
  EXPECT_NE(table.find("Legend of the Red Dragon         5      0.4   71.4%"), std::string::npos)
      << table;
}

// Without a log, all has no first day: the field is empty, the cell blank.
TEST(QuorlstatPerDayTest, AllWithoutALogHasNoFigure) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  std::remove(board.Path("QUORL.LOG").c_str());
  const std::string csv =
      Quorlstat(board, {"--csv", "--per-day", "--as-of", "2026-12-14", "--top", "1"});
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
            "1,1,Legend of the Red Dragon,412,76.7,Kim Walker,12-14-2026,\r\n");
  const std::string today =
      Quorlstat(board, {"--csv", "--per-day", "--period", "today", "--as-of", "2026-12-14"});
  EXPECT_NE(today.find(",0,0.0,Kim Walker,12-14-2026,0.0\r\n"), std::string::npos) << today;
}

TEST(QuorlstatPerDayTest, NotWithJsonDoorOrCallers) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--per-day", "--json"},
                                             {"--per-day", "--door", "1"},
                                             {"--per-day", "--callers"},
                                             {"--bulletins", "--per-day"},
                                             {"--rebuild", "--per-day"}}) {
    const ProcessResult result = RunProcess(QuorlstatProgram(), args, board.dir());
    EXPECT_EQ(result.status, 2) << args[1];
    EXPECT_EQ(result.out, "");
  }
}

// A top bulletin with per_day = true: the uses per day in a column of its
// own after the uses, the bar narrower; golden in the board's codes, and
// every other form the same cells.
TEST(QuorlstatPerDayTest, TopBulletinsShowTheUsesPerDay) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  board.MakeDir("out");
  board.Write("quorl.toml",
              "[history]\n"
              "[[bulletin]]\ntitle = 'Most played this month'\nkind = 'top'\nperiod = 'month'\n"
              "per_day = true\nbbs = 'out/TOPMONTH.BBS'\nansi = 'out/topmonth.ans'\n"
              "utf8 = 'out/topmonth.utf8'\n"
              "[[bulletin]]\ntitle = 'Most played ever'\nkind = 'top'\nper_day = true\n"
              "bbs = 'out/TOPALL.BBS'\n");
  const ProcessResult run =
      RunProcess(QuorlstatProgram(), {"--bulletins", "--as-of", "2026-12-14"}, board.dir());
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectGoldenFiles(Fixture("history_board.per_day"), board.dir());

  const ScreenGrid grid = ReadBoardCodeGrid(board.Read("out/TOPMONTH.BBS"));
  ASSERT_TRUE(grid.faults.empty()) << grid.faults.front();
  EXPECT_EQ(GridDifference(grid, ReadAnsiGrid(board.Read("out/topmonth.ans"))), "");
  EXPECT_EQ(GridDifference(grid, ReadUtf8AnsiGrid(board.Read("out/topmonth.utf8"))), "");
  // The first door's row: 5 uses in the 14 days of the month, 0.4 a day.
  ASSERT_GT(grid.rows.size(), 5u);
  std::u32string row;
  for (const Cell& cell : grid.rows[5]) row += cell.character;
  EXPECT_EQ(row.size(), 79u);
  EXPECT_NE(row.find(U"\u2502      5 \u2502    0.4 \u2502 "), std::u32string::npos);
  EXPECT_EQ(row.substr(row.size() - 9), U"\u2502 71.4% \u2502");
}

// per_day is for top bulletins, and true or false.
TEST(QuorlstatPerDayTest, PerDayIsForTopBulletinsAndTheWebPage) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  const struct {
    std::string settings;
    std::string error;
  } cases[] = {
      {"[[bulletin]]\ntitle = 'T'\nkind = 'recent'\nper_day = true\nbbs = 'x'\n",
       "line 4, column 1: 'per_day' is for kind = 'top'"},
      {"[[bulletin]]\ntitle = 'T'\nkind = 'top'\nper_day = 'yes'\nbbs = 'x'\n",
       "line 4, column 11: 'per_day' must be true or false"},
      {"[web]\nhtml = 'x'\nper_day = 1\n", "line 3, column 11: 'per_day' must be true or false"},
  };
  for (const auto& c : cases) {
    board.Write("quorl.toml", c.settings);
    const ProcessResult run = RunProcess(QuorlstatProgram(), {}, board.dir());
    EXPECT_EQ(run.status, 2) << c.settings;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
}

// [web] per_day = true: a column of the doors' table on the page; without
// it, none.
TEST(QuorlstatPerDayTest, TheWebPageShowsTheUsesPerDayWhenAsked) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  for (const bool per_day : {false, true}) {
    SCOPED_TRACE(per_day);
    board.Write("quorl.toml",
                std::string("[history]\n[web]\nhtml = 'doors.html'\nperiod = '7d'\n") +
                    (per_day ? "per_day = true\n" : ""));
    const ProcessResult run =
        RunProcess(QuorlstatProgram(), {"--bulletins", "--as-of", "2026-12-14"}, board.dir());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = board.Read("doors.html");
    EXPECT_EQ(page.find("<th class=\"n\">Per day</th>") != std::string::npos, per_day);
    // Legend of the Red Dragon: 3 uses in the 7 days.
    EXPECT_EQ(page.find("<td class=\"n\">3</td><td class=\"n\">0.4</td><td class=\"n\">") !=
                  std::string::npos,
              per_day)
        << page;
    // quorlstat --html --per-day writes the same page.
    const ProcessResult html = RunProcess(
        QuorlstatProgram(),
        per_day
            ? std::vector<std::string>{"--html", "-", "--period", "7d", "--as-of", "2026-12-14",
                                       "--per-day"}
            : std::vector<std::string>{"--html", "-", "--period", "7d", "--as-of", "2026-12-14"},
        board.dir());
    EXPECT_EQ(html.out, page);
  }
}

}  // namespace
}  // namespace quorl::testing
