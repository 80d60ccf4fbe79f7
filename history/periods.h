// What a period counts: the local calendar days that end with the day a
// report or bulletin is made for.
#ifndef QUORL_HISTORY_PERIODS_H_
#define QUORL_HISTORY_PERIODS_H_

#include <array>
#include <climits>
#include <optional>
#include <string_view>

#include "host/host.h"
#include "util/option_table.h"
#include "util/period.h"

namespace quorl {

// Days since 1 January 1970 of the proleptic Gregorian calendar.
int DayNumber(const Date& date);
Date DateOfDay(int day);
bool IsCalendarDate(const Date& date);

// "2026-12-14", the calendar date it names, or nothing.
std::optional<Date> ParseIsoDate(std::string_view text);
std::string IsoDateText(const Date& date);

// The row of "--as-of DATE" (quorlstat's and quorldoor's: the as-of day
// instead of today) in a program's options, which sets `as_of`.
Option AsOfOption(std::optional<Date>& as_of);

// The periods a log counts; kAll is the statistics file's count.
inline constexpr int kLogPeriods = 5;
static_assert(static_cast<int>(Period::kAll) == kLogPeriods);

// The days of a period, first to last, by day number.
struct DayWindow {
  int first;
  int last;
  bool Contains(int day) const { return day >= first && day <= last; }
};

// `today` is the as-of day; 7d and 30d its last 7 and 30 days; month and year
// its calendar month and year up to it; all every day up to it.
DayWindow PeriodWindow(Period period, const Date& as_of);

}  // namespace quorl

#endif  // QUORL_HISTORY_PERIODS_H_
