/*
 * Counts small logs for the periods and checks the resulting columns. Each case parses its lines,
 * gives every entry to both DoorUses and UsesOverTime, then compares the number of columns, the
 * outer names, the used labels and the earlier uses. Except for all, the sum of the columns must
 * also agree with what DoorUses counted.
 */
#include "history/uses_over_time.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/door_table.h"
#include "history/door_uses.h"
#include "history/log_entry.h"

namespace quorl {
namespace {

// Door numbers index the table from 1. The second name is stored in code page 437 while a log line
// below spells it in UTF-8, so counting that line depends on the two forms being matched.
Board TwoDoors() {
  Board board;
  board.doorCount = 2;
  board.doors = NewDoorTable(2);
  board.namedDoors = 2;
  board.doors[1].name = "Alpha";
  board.doors[2].name = "Caf\x82";  // code page 437 é
  return board;
}

TEST(UsesOverTimeTest, ColumnsOfEachPeriod) {
  // Entries are placed on both sides of the windows' edges: for the seven days ending 2026-03-01,
  // 2026-02-22 falls out and 2026-02-23 is the first column. For all, a first use in 2020-05 is
  // column 49 of 120, which leaves 71 up to 2026-03, while the use of 2016-03-31 is one day too
  // old for a column and shows up in `earlier`.
  struct Case {
    const char* asOf;
    Period period;
    std::vector<const char*> times;  // of uses of door 1, unless the line is whole
    size_t columns;
    const char* first;  // the first and last column's names
    const char* last;
    std::map<std::string, long> used;  // the columns with uses, by label
    long earlier = 0;
  } cases[] = {
      {"2026-03-01",
       Period::kToday,
       {"2026-03-01T00:00:00+01:00", "2026-03-01T21:07:33+01:00", "2026-03-01T21:59:59-10:00",
        "2026-03-01T23:59:59+01:00", "2026-02-28T23:00:00+01:00", "2026-03-02T01:00:00+01:00"},
       24,
       "2026-03-01 00:00",
       "2026-03-01 23:00",
       {{"00", 1}, {"21", 2}, {"23", 1}}},
      {"2026-03-01",
       Period::kSevenDays,
       {"2026-02-22T23:59:59+01:00", "2026-02-23T00:00:00+01:00", "2026-03-01T10:00:00+01:00",
        "2026-03-01T11:00:00+01:00"},
       7,
       "2026-02-23",
       "2026-03-01",
       {{"02-23", 1}, {"03-01", 2}}},
      {"2024-03-05",
       Period::kMonth,
       {"2024-02-29T10:00:00+01:00", "2024-03-01T10:00:00+01:00", "2024-03-05T10:00:00+01:00"},
       5,
       "2024-03-01",
       "2024-03-05",
       {{"03-01", 1}, {"03-05", 1}}},
      {"2026-03-05",
       Period::kYear,
       {"2025-12-31T23:59:59+01:00", "2026-01-01T00:00:00+01:00", "2026-03-05T10:00:00+01:00",
        "2026-03-06T10:00:00+01:00"},
       3,
       "2026-01",
       "2026-03",
       {{"Jan", 1}, {"Mar", 1}}},
      // all: from the first month used, at most ten years back.
      {"2026-03-01",
       Period::kAll,
       {"2016-03-31T10:00:00+01:00", "2020-05-01T10:00:00+01:00", "2026-03-01T10:00:00+01:00",
        "2026-03-02T10:00:00+01:00"},
       71,
       "2020-05",
       "2026-03",
       {{"2020-05", 1}, {"2026-03", 1}},
       1},
      {"2026-03-01",
       Period::kAll,
       {"2016-04-01T10:00:00+01:00"},
       120,
       "2016-04",
       "2026-03",
       {{"2016-04", 1}}},
      // Only the board's doors count: a renamed door and one it lacks do not.
      {"2026-03-01",
       Period::kAll,
       {"2026-03-01T10:00:00+01:00,1,1,Alpha (old),X", "2026-03-01T10:00:00+01:00,1,9,Alpha,X",
        "2026-03-01T10:00:00+01:00,1,2,Café,X"},
       1,
       "2026-03",
       "2026-03",
       {{"2026-03", 1}}},
      {"2026-03-01", Period::kAll, {}, 0, "", "", {}},
  };
  const Board board = TwoDoors();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asOf) + " " + std::string(PeriodName(c.period)));
    // Both counters are made anew for each case, so no count carries over from the one before.
    DoorUses uses(board, *ParseIsoDate(c.asOf));
    UsesOverTime over_time(uses, c.period);
    LogFields fields;
    for (const char* time : c.times) {
      // A bare time is completed to a record of door 1 under its current name; a text with a comma
      // is taken as the whole record, which lets a case use another number or name.
      const std::string line = std::string(time).find(',') == std::string::npos
                                   ? std::string(time) + ",1,1,Alpha,X"
                                   : std::string(time);
      const LogEntry entry = *ParseLogRecord(line, fields);
      uses.Count(entry);
      over_time.Add(entry);
    }
    const std::vector<TimeColumn> columns = over_time.Columns();
    ASSERT_EQ(columns.size(), c.columns);
    EXPECT_EQ(over_time.earlier(), c.earlier);
    // front() and back() need at least one element, and the case without entries has none.
    if (columns.empty()) continue;
    EXPECT_EQ(columns.front().name, c.first);
    EXPECT_EQ(columns.back().name, c.last);
    // Only columns with uses enter the map, so a use counted in a wrong column fails the
    // comparison as an extra or missing label.
    std::map<std::string, long> used;
    long total = 0;
    for (const TimeColumn& column : columns) {
      if (column.uses != 0) used[column.label] = column.uses;
      total += column.uses;
    }
    EXPECT_EQ(used, c.used);
    // The columns hold the period's uses, as the doors' ranking counts them.
    if (c.period != Period::kAll) {
      // All is left out because its uses before the first column are in no column, only in
      // earlier().
      EXPECT_EQ(total, uses.Uses(1, c.period) + uses.Uses(2, c.period));
    }
  }
}

}  // namespace
}  // namespace quorl
