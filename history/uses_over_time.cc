/*
 * Sorts log entries into a fixed row of counters and names the counters for display. The
 * constructor derives the step, the number of columns and their origin from the period and the
 * as-of date; Add turns an entry into an offset from that origin, and Columns turns offsets back
 * into dates. The DoorUses object is held by reference, so it must outlive this one.
 */
#include "history/uses_over_time.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "util/format_number.h"
#include "util/ascii.h"

namespace quorl {
namespace {

// Numbers months without gaps across year ends: 2026-12 gives 2026 * 12 + 11 = 24323, from which /
// 12 and % 12 recover the year and the month counted from 0.
int MonthIndex(const Date& date) {
  return date.year * 12 + date.month - 1;
}

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

UsesOverTime::UsesOverTime(const DoorUses& uses, Period period)
    : uses_(uses), window_(PeriodWindow(period, uses.asOf())) {
  const int as_of_month = MonthIndex(uses.asOf());
  switch (period) {
    case Period::kToday:
      step_ = TimeStep::kHour;
      counts_.assign(24, 0);
      break;
    case Period::kSevenDays:
    case Period::kThirtyDays:
    case Period::kMonth:
      step_ = TimeStep::kDay;
      // Both ends of the window are included, hence the + 1: the month as of 2024-03-05 has 5
      // columns.
      counts_.assign(static_cast<size_t>(window_.last - window_.first + 1), 0);
      break;
    case Period::kYear:
      step_ = TimeStep::kMonth;
      firstMonth_ = as_of_month - (uses.asOf().month - 1);
      counts_.assign(static_cast<size_t>(uses.asOf().month), 0);
      break;
    case Period::kAll:
      step_ = TimeStep::kMonth;
      // The as-of month is itself one of the 120: as of 2026-03 the first is 24314 - 119 = 24195,
      // which is 2016-04.
      firstMonth_ = as_of_month - (kMostMonths - 1);
      counts_.assign(kMostMonths, 0);
      break;
  }
  // Every column but for all, whose columns start with the first use.
  firstUsed_ = period == Period::kAll ? static_cast<int>(counts_.size()) : 0;
}

void UsesOverTime::Add(const LogEntry& entry) {
  // A door session's end is no use.
  if (entry.IsSessionEnd() || !window_.Contains(entry.day) || uses_.DoorOf(entry) == 0) return;
  int column = 0;
  switch (step_) {
    case TimeStep::kHour:
      // The hour is read as written in the stamp; its UTC offset does not shift it.
      column = DigitsAt(entry.time, 11, 2);
      break;
    case TimeStep::kDay:
      column = entry.day - window_.first;
      break;
    case TimeStep::kMonth:
      column = DigitsAt(entry.time, 0, 4) * 12 + DigitsAt(entry.time, 5, 2) - 1 - firstMonth_;
      // For all, the window reaches further back than the columns do, so such a use is only
      // tallied.
      if (column < 0) {
        ++earlier_;
        return;
      }
      break;
  }
  // The window holds the entry's day, so its column is one of the period's.
  assert(column >= 0 && static_cast<size_t>(column) < counts_.size());
  // Keeps the index in range where NDEBUG has removed the assert.
  if (column < 0 || static_cast<size_t>(column) >= counts_.size()) return;
  ++counts_[static_cast<size_t>(column)];
  firstUsed_ = std::min(firstUsed_, column);
}

std::vector<TimeColumn> UsesOverTime::Columns() const {
  std::vector<TimeColumn> columns;
  const std::string as_of = IsoDateText(uses_.asOf());
  // With no use counted for all, firstUsed_ equals the size and the result is empty.
  for (size_t c = static_cast<size_t>(firstUsed_); c < counts_.size(); ++c) {
    TimeColumn column;
    column.uses = counts_[c];
    char text[32];
    switch (step_) {
      case TimeStep::kHour:
        column.label = TwoDigits(static_cast<unsigned>(c));
        column.name = as_of + " " + column.label + ":00";
        break;
      case TimeStep::kDay: {
        const std::string date = IsoDateText(DateOfDay(window_.first + static_cast<int>(c)));
        column.label = date.substr(5);
        column.name = date;
        break;
      }
      case TimeStep::kMonth: {
        const int month = firstMonth_ + static_cast<int>(c);
        std::snprintf(text, sizeof text, "%04d-%02d", month / 12, month % 12 + 1);
        column.name = text;
        // Up to 12 consecutive months cannot repeat a name; a longer row needs the year in its
        // label.
        column.label = counts_.size() <= 12 ? kMonthNames[month % 12] : column.name;
        break;
      }
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace quorl
