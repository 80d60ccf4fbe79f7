#include "history/per_day.h"

#include <cassert>
#include <cstdio>

#include "history/log_reader.h"
#include "history/periods.h"

namespace quorl {

std::optional<int> PerDayDays(Period period, const Date& as_of,
                              const std::optional<Date>& first_logged) {
  DayWindow window = PeriodWindow(period, as_of);
  if (period == Period::kAll) {
    if (!first_logged) return std::nullopt;
    window.first = DayNumber(*first_logged);
  }
  if (window.first > window.last) return std::nullopt;
  return window.last - window.first + 1;
}

std::optional<Date> FirstLoggedDay(const HistorySummary& summary) {
  if (!summary.first) return std::nullopt;
  return ParseIsoDate(std::string_view(*summary.first).substr(0, 10));
}

std::optional<Date> FirstLoggedDay(Host& host, const std::string& path) {
  LogReader log(host, path);
  LogEntry entry;
  if (!log.Next(&entry)) return std::nullopt;
  return DateOfDay(entry.day);
}

std::string PerDayText(double uses, int days) {
  assert(days > 0);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", uses / days);
  return text;
}

}  // namespace quorl
