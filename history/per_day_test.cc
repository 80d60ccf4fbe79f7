#include "history/per_day.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(PerDayTest, TheCalendarDaysOfThePeriodUpToTheAsOfDay) {
  const Date as_of{2026, 12, 14};
  const struct {
    Period period;
    std::optional<Date> first;
    std::optional<int> days;
  } cases[] = {
      {Period::kToday, std::nullopt, 1},
      {Period::kSevenDays, std::nullopt, 7},
      {Period::kThirtyDays, std::nullopt, 30},
      {Period::kMonth, std::nullopt, 14},
      {Period::kYear, std::nullopt, 348},
      {Period::kAll, Date{2026, 12, 1}, 14},
      {Period::kAll, Date{2026, 12, 14}, 1},
      {Period::kAll, Date{2025, 12, 14}, 366},
      {Period::kAll, std::nullopt, std::nullopt},        // no log
      {Period::kAll, Date{2026, 12, 15}, std::nullopt},  // the log begins after the as-of day
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PerDayDays(c.period, as_of, c.first), c.days) << PeriodName(c.period);
  }
  // A leap year's days up to its last one.
  EXPECT_EQ(PerDayDays(Period::kYear, {2028, 12, 31}, std::nullopt), 366);
}

TEST(PerDayTest, OneDecimal) {
  EXPECT_EQ(PerDayText(5, 2), "2.5");
  EXPECT_EQ(PerDayText(0, 30), "0.0");
  EXPECT_EQ(PerDayText(1, 3), "0.3");
  EXPECT_EQ(PerDayText(2, 3), "0.7");
  EXPECT_EQ(PerDayText(1234567, 1), "1234567.0");
}

TEST(PerDayTest, TheLogsFirstDay) {
  HistorySummary summary;
  EXPECT_EQ(FirstLoggedDay(summary), std::nullopt);
  summary.first = "2026-12-01T21:07:33+01:00";
  const std::optional<Date> first = FirstLoggedDay(summary);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->year * 10000 + first->month * 100 + first->day, 20261201);
}

}  // namespace
}  // namespace quorl
