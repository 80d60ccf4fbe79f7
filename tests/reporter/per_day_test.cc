// quorlstat --per-day: each door's uses per day in the period, over the
// period's calendar days up to the as-of day (for all, from the log's first
// day), in the table and the CSV; nothing changes without it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace quorl::testing
