#include "history/periods.h"

#include <cstdio>

#include "util/ascii.h"

namespace quorl {

// Howard Hinnant's days_from_civil and civil_from_days.
int DayNumber(const Date& date) {
  const int y = date.year - (date.month <= 2);
  // Subtracting 399 first makes the truncating division round down for negative years: year -1
  // gives -400 / 400 = -1, so yoe stays within 0 to 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Months run from March as 0 to February as 11, which puts the leap day last: 1 January gives
  // (153 * 10 + 2) / 5 = 306.
  const int doy = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date DateOfDay(int day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return Date{yoe + era * 400 + (m <= 2), m, d};
}

bool IsCalendarDate(const Date& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  return date.day <= kDays[date.month - 1] + (date.month == 2 && leap);
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const Date date{DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2)};
  if (date.year < 0 || date.month < 0 || date.day < 0) return std::nullopt;
  if (!IsCalendarDate(date)) return std::nullopt;
  return date;
}

Option AsOfOption(std::optional<Date>& as_of) {
  return {.name = "--as-of",
          .values = 1,
          .take = [&as_of](std::span<const std::string> values) -> OptionFault {
            as_of = ParseIsoDate(values[0]);
            if (!as_of) return "--as-of takes a date, YYYY-MM-DD, not '" + values[0] + "'";
            return std::nullopt;
          }};
}

std::string IsoDateText(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

DayWindow PeriodWindow(Period period, const Date& as_of) {
  const int last = DayNumber(as_of);
  switch (period) {
    case Period::kToday:
      return {last, last};
    case Period::kSevenDays:
      // Both ends count, so 7 days reach back 6: for 2026-03-01 the window opens at 2026-02-23.
      return {last - 6, last};
    case Period::kThirtyDays:
      return {last - 29, last};
    case Period::kMonth:
      return {DayNumber({as_of.year, as_of.month, 1}), last};
    case Period::kYear:
      return {DayNumber({as_of.year, 1, 1}), last};
    case Period::kAll:
      break;
  }
  return {INT_MIN, last};
}

}  // namespace quorl
