/*
 * Checks the period rules end to end: a log line is parsed, counted into a DoorUses built for one
 * as-of date, and read back per period. Many cases sit just inside or just outside a window, so a
 * boundary moved by one day changes an expected count. Further tests cover name matching, rank
 * order on equal counts, and the date conversions by themselves.
 */
#include "history/periods.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/door_table.h"
#include "history/door_uses.h"
#include "history/log_entry.h"

namespace quorl {
namespace {

// Doors are numbered from 1, so slot 0 is not filled in here. Doors 2 and 3 share the count 7 to
// force a tie, and door 1's 40 cannot be mistaken for the count of a single log line.
Board ThreeDoors() {
  Board board;
  board.doorCount = 3;
  board.doors = NewDoorTable(3);
  board.namedDoors = 3;
  board.doors[1].name = "Alpha";
  board.doors[2].name = "Caf\x82";  // code page 437 é
  board.doors[3].name = "Gamma";
  board.doors[1].uses = 40;
  board.doors[2].uses = 7;
  board.doors[3].uses = 7;
  return board;
}

TEST(PeriodsTest, WhatEachPeriodCounts) {
  struct Case {
    const char* asOf;
    const char* line;
    std::array<long, kLogPeriods> uses;  // today, 7d, 30d, month, year
  } cases[] = {
      {"2026-03-01", "2026-03-01T00:00:00+01:00,1,1,Alpha,X", {1, 1, 1, 1, 1}},
      {"2026-03-01", "2026-03-01T23:59:59+01:00,1,1,Alpha,X", {1, 1, 1, 1, 1}},
      // The date written counts, whatever the offset.
      {"2026-03-01", "2026-03-01T00:30:00+14:00,1,1,Alpha,X", {1, 1, 1, 1, 1}},
      {"2026-03-01", "2026-02-28T23:59:59-10:00,1,1,Alpha,X", {0, 1, 1, 0, 1}},
      {"2026-03-01", "2026-02-23T12:00:00+01:00,1,1,Alpha,X", {0, 1, 1, 0, 1}},
      {"2026-03-01", "2026-02-22T12:00:00+01:00,1,1,Alpha,X", {0, 0, 1, 0, 1}},
      {"2026-03-01", "2026-01-31T12:00:00+01:00,1,1,Alpha,X", {0, 0, 1, 0, 1}},
      {"2026-03-01", "2026-01-30T12:00:00+01:00,1,1,Alpha,X", {0, 0, 0, 0, 1}},
      {"2026-03-01", "2025-12-31T23:59:59+01:00,1,1,Alpha,X", {0, 0, 0, 0, 0}},
      // After the as-of date: not counted.
      {"2026-03-01", "2026-03-02T00:00:00+01:00,1,1,Alpha,X", {0, 0, 0, 0, 0}},
      // A renamed door, and a door the board does not have.
      {"2026-03-01", "2026-03-01T10:00:00+01:00,1,1,Alpha (old),X", {0, 0, 0, 0, 0}},
      {"2026-03-01", "2026-03-01T10:00:00+01:00,1,1,alpha,X", {0, 0, 0, 0, 0}},
      {"2026-03-01", "2026-03-01T10:00:00+01:00,1,9,Alpha,X", {0, 0, 0, 0, 0}},
      // Year and month ends, a leap day.
      {"2026-12-31", "2026-12-02T00:00:00+01:00,1,1,Alpha,X", {0, 0, 1, 1, 1}},
      {"2026-12-31", "2026-12-01T00:00:00+01:00,1,1,Alpha,X", {0, 0, 0, 1, 1}},
      {"2026-12-31", "2026-11-30T23:59:59+01:00,1,1,Alpha,X", {0, 0, 0, 0, 1}},
      {"2026-12-31", "2026-01-01T00:00:00+01:00,1,1,Alpha,X", {0, 0, 0, 0, 1}},
      {"2027-01-01", "2026-12-31T23:59:59+01:00,1,1,Alpha,X", {0, 1, 1, 0, 0}},
      {"2024-03-01", "2024-02-29T08:00:00+01:00,1,1,Alpha,X", {0, 1, 1, 0, 1}},
      {"2024-03-06", "2024-02-29T08:00:00+01:00,1,1,Alpha,X", {0, 1, 1, 0, 1}},
      {"2024-03-07", "2024-02-29T08:00:00+01:00,1,1,Alpha,X", {0, 0, 1, 0, 1}},
  };
  const Board board = ThreeDoors();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asOf) + " " + c.line);
    // A fresh DoorUses for each case keeps counts from adding up across lines. Both optionals are
    // dereferenced unchecked, so every date and line in the table must parse.
    DoorUses uses(board, *ParseIsoDate(c.asOf));
    LogFields fields;
    uses.Count(*ParseLogRecord(c.line, fields));
    std::array<long, kLogPeriods> counted{};
    for (int p = 0; p < kLogPeriods; ++p) {
      // The cast relies on the first five Period values running from 0 in the order of the table's
      // columns.
      counted[p] = static_cast<long>(uses.Uses(1, static_cast<Period>(p)));
    }
    EXPECT_EQ(counted, c.uses);
    // The log line leaves this at the board's 40, even where it counts for the other periods.
    EXPECT_EQ(uses.Uses(1, Period::kAll), 40);  // the statistics file's count
  }
}

TEST(PeriodsTest, NamesMatchInUtf8AndTiesRankByDoorNumber) {
  const Board board = ThreeDoors();
  // The log lines spell the name in UTF-8, while the board holds byte 0x82 for its last letter, so
  // the two match only after conversion.
  DoorUses uses(board, {2026, 3, 1});
  LogFields fields;
  for (const char* line :
       {"2026-03-01T10:00:00+01:00,,2,Café,X", "2026-03-01T10:00:00+01:00,,3,Gamma,X"}) {
    uses.Count(*ParseLogRecord(line, fields));
  }
  std::vector<int> order;
  for (const RankedDoor& door : RankDoors(uses, Period::kToday, true)) order.push_back(door.door);
  // Alpha has no play that day and is absent from this ranking.
  EXPECT_EQ(order, (std::vector<int>{2, 3}));
  order.clear();
  for (const RankedDoor& door : RankDoors(uses, Period::kAll, false)) order.push_back(door.door);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(PeriodsTest, DatesAndNames) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  // 2000 divides by 400 and is a leap year, so 29 February lies between the two days.
  EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
  EXPECT_EQ(IsoDateText(DateOfDay(DayNumber({2026, 12, 14}))), "2026-12-14");
  EXPECT_FALSE(ParseIsoDate("2026-13-01"));
  EXPECT_FALSE(ParseIsoDate("2025-02-29"));
  EXPECT_FALSE(ParseIsoDate("26-12-14"));
  EXPECT_EQ(PeriodNamed("30d"), Period::kThirtyDays);
  EXPECT_FALSE(PeriodNamed("week"));
}

}  // namespace
}  // namespace quorl
