#include "history/day_totals.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/configuration.h"
#include "history/log_reader.h"
#include "history/log_writer.h"
#include "history/periods.h"
#include "host/memory_host.h"

namespace quorl {
namespace {

constexpr Date kToday{2026, 12, 14};

// `totals` with `line` put in before the line that holds byte `at`.
std::string WithLine(const std::string& totals, size_t at, const std::string& line) {
  const size_t start = totals.rfind('\n', at) + 1;
  return totals.substr(0, start) + line + totals.substr(start);
}

// A board of five doors, and a log of `lines` random uses over the year to
// kToday: out of time order now and then, a door renamed, lines that are no
// entry, a line of a day after kToday.
class DayTotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.AddFile("QUORL.CFG",
                 "board\r\nBBS\r\n5\r\nOne\r\nTwo, too\r\n\"Three\"\r\nFour\r\nFive\r\n");
    board = ReadConfiguration(host, texts, NameLines::kRequired);
    host.AddFile("QUORL.LOG", std::string(kLogHeaderLine));
  }

  void Append(int lines) {
    static constexpr const char* kNames[] = {"One", "Two, too", "\"Three\"", "Four", "Five", "Old"};
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
      const int kind = static_cast<int>(random() % 100);
      if (kind < 3) {
        bytes += kind == 0   ? "not,an,entry\r\n"
                 : kind == 1 ? "\r\n"
                             : "2026-13-01T00:00:00Z,1,1,One,x\r\n";
        continue;
      }
      const int day =
          DayNumber(kToday) -
          (kind < 40 ? static_cast<int>(random() % 365) : static_cast<int>(random() % 3)) +
          (kind == 99);
      const int door = 1 + static_cast<int>(random() % 6);
      LocalTime time{DateOfDay(day), 12, 0, 0, 60};
      bytes += LogLine({time, 1, door > 5 ? 1 : door, kNames[door - 1], "caller"});
    }
    host.AddFile("QUORL.LOG", *host.FileAt("QUORL.LOG") + bytes);
  }

  // The uses in each period as the log reader counts them, and from the totals.
  void ExpectSameCounts(size_t tail_limit) {
    DoorUses from_log(board, kToday), from_totals(board, kToday);
    LogReader log(host, "QUORL.LOG");
    LogEntry entry;
    while (log.Next(&entry)) from_log.Count(entry);
    EXPECT_FALSE(CountFromDayTotals(host, "QUORL.LOG", from_totals, INT_MIN, tail_limit));
    // From the first day of the 30 days on alone: the periods within them.
    DoorUses recent(board, kToday);
    EXPECT_FALSE(CountFromDayTotals(host, "QUORL.LOG", recent,
                       PeriodWindow(Period::kThirtyDays, kToday).first, tail_limit));
    for (int door = 1; door <= 5; ++door) {
      for (int p = 0; p < kLogPeriods; ++p) {
        const auto period = static_cast<Period>(p);
        EXPECT_EQ(from_totals.Uses(door, period), from_log.Uses(door, period))
            << "door " << door << ", period " << p << ", tail limit " << tail_limit;
        if (period == Period::kToday || period == Period::kSevenDays ||
            period == Period::kThirtyDays) {
          EXPECT_EQ(recent.Uses(door, period), from_log.Uses(door, period))
              << "from the 30 days on: door " << door << ", period " << p;
        }
      }
    }
  }

  MemoryHost host;
  TextStore texts;
  Board board;
  std::minstd_rand random{7};
};

TEST_F(DayTotalsTest, TheTotalsCountAsTheLogDoes) {
  for (size_t tail_limit : {size_t{0}, size_t{2000}, kDayTotalsTail}) {
    SCOPED_TRACE(tail_limit);
    SetUp();
    host.Remove("QUORL.LOG.days");
    for (int run = 0; run < 12; ++run) {
      const std::string before = host.FileAt("QUORL.LOG.days").value_or("");
      Append(run == 0 ? 3000 : 1 + run * 7);
      ExpectSameCounts(tail_limit);
      // A tail shorter than the limit is counted from the log, the file read
      // as it is: it is written anew only when the tail has grown past it.
      if (run > 0 && tail_limit == kDayTotalsTail) {
        EXPECT_EQ(*host.FileAt("QUORL.LOG.days"), before) << "run " << run;
      }
    }
    EXPECT_TRUE(host.FileAt("QUORL.LOG.days"));
  }
}

TEST_F(DayTotalsTest, StaleTotalsAreCountedAgainFromTheLog) {
  Append(2000);
  ExpectSameCounts(0);  // the totals hold the whole log
  const std::string totals = *host.FileAt("QUORL.LOG.days");
  const std::string log = *host.FileAt("QUORL.LOG");
  const struct {
    const char* what;
    std::string log;
    std::string totals;
  } cases[] = {
      {"the log cut short", log.substr(0, log.size() / 2), totals},
      {"the log replaced", std::string(kLogHeaderLine), totals},
      {"its last line edited", log.substr(0, log.size() - 8) + "Four\r\n", totals},
      {"the totals damaged", log, totals.substr(0, totals.size() / 2)},
      {"the totals not totals", log, "QUORL DAY TOTALS\n0 \nx y z\n"},
      {"a line of the last days damaged", log, WithLine(totals, totals.size() - 40, "x y z\n")},
      {"a line of today among older days", log,
       WithLine(totals, totals.size() * 3 / 4, std::to_string(DayNumber(kToday)) + " 1 5 One\n")},
      {"no totals", log, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.AddFile("QUORL.LOG", c.log);
    if (c.totals.empty()) {
      host.Remove("QUORL.LOG.days");
    } else {
      host.AddFile("QUORL.LOG.days", c.totals);
    }
    ExpectSameCounts(kDayTotalsTail);
    Append(50);
    ExpectSameCounts(kDayTotalsTail);
  }
  // A line of a day before those counted, damaged: passed over while the
  // file is only read, and the file built anew from the log when it is
  // written (here at once: no tail is kept).
  host.AddFile("QUORL.LOG", log);
  const size_t first_line = totals.find('\n', totals.find('\n') + 1) + 1;
  const size_t blank = totals.find(' ', first_line);
  host.AddFile("QUORL.LOG.days", totals.substr(0, blank) + " x" + totals.substr(blank));
  const int thirty_days = PeriodWindow(Period::kThirtyDays, kToday).first;
  ASSERT_LT(std::stoi(totals.substr(first_line, blank - first_line)), thirty_days);
  Append(5);  // a tail to add
  DoorUses recent(board, kToday);
  EXPECT_FALSE(CountFromDayTotals(host, "QUORL.LOG", recent, thirty_days, 0));
  EXPECT_EQ(host.FileAt("QUORL.LOG.days")->find(" x"), std::string::npos);
  ExpectSameCounts(kDayTotalsTail);
  // No log: no uses, whatever the totals say.
  host.Remove("QUORL.LOG");
  host.AddFile("QUORL.LOG.days", totals);
  DoorUses none(board, kToday);
  EXPECT_FALSE(CountFromDayTotals(host, "QUORL.LOG", none));
  EXPECT_EQ(none.Uses(1, Period::kYear), 0);
}

// Totals far longer than what is read at once (a line for each day and name:
// those of the board's doors and many more no door has now), counted from
// a day near the end, further back and from the first: every line inserted
// out of day order among the lines counted is refused, wherever it is.
TEST_F(DayTotalsTest, LongTotalsAreReadFromTheDaysCounted) {
  std::string bytes;
  for (int day = DayNumber(kToday) - 364; day <= DayNumber(kToday); ++day) {
    const LocalTime time{DateOfDay(day), 12, 0, 0, 60};
    for (int door = 1; door <= 5; ++door) {
      for (int use = 0; use <= (day + door) % 3; ++use) {
        bytes += LogLine({time, 1, door, board.doors[door].name, "caller"});
      }
    }
    for (int gone = 0; gone < 25; ++gone) {
      bytes += LogLine({time, 1, 1 + gone % 5, "Gone " + std::to_string(gone), "caller"});
    }
  }
  host.AddFile("QUORL.LOG", std::string(kLogHeaderLine) + bytes);
  DoorUses all(board, kToday);
  EXPECT_FALSE(CountFromDayTotals(host, "QUORL.LOG", all, INT_MIN, 0));  // the totals of the whole log
  Append(20);                                              // and a tail
  const std::string totals = *host.FileAt("QUORL.LOG.days");
  ASSERT_GT(totals.size(), 150'000u);
  DoorUses from_log(board, kToday);
  LogReader log(host, "QUORL.LOG");
  LogEntry entry;
  while (log.Next(&entry)) from_log.Count(entry);
  const std::string today = std::to_string(DayNumber(kToday));
  const size_t todays_lines = totals.find("\n" + today + " ") + 1;  // in order from there
  // Across the file, and before each line about the start of the last 64 KB
  // (read first; the lines before it are read after it).
  std::vector<size_t> places;
  for (size_t at = 0; at < todays_lines; at += totals.size() / 7) places.push_back(at);
  for (size_t at = totals.size() - 64 * 1024 - 60; at < totals.size() - 64 * 1024 + 60;) {
    at = totals.find('\n', at) + 1;
    places.push_back(at);
  }
  for (int days_back : {2, 50, 200}) {
    const int first_day = DayNumber(kToday) - days_back;
    for (size_t at : places) {
      SCOPED_TRACE(testing::Message() << days_back << " days back, a line at " << at);
      host.AddFile("QUORL.LOG.days",
                   at == 0 ? totals : WithLine(totals, at, today + " 1 7 One\n"));
      DoorUses counted(board, kToday);
      EXPECT_FALSE(CountFromDayTotals(host, "QUORL.LOG", counted, first_day));
      for (int p = 0; p < kLogPeriods; ++p) {
        const auto period = static_cast<Period>(p);
        if (PeriodWindow(period, kToday).first < first_day) continue;
        for (int door = 1; door <= 5; ++door) {
          ASSERT_EQ(counted.Uses(door, period), from_log.Uses(door, period))
              << "door " << door << ", period " << p;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorl
