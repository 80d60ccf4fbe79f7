// The uses per day of a door in a period, as the old door-statistics
// bulletins showed them beside the uses: the one rule of quorlstat's
// column, the top bulletins' and the web page's.
#ifndef QUORL_HISTORY_PER_DAY_H_
#define QUORL_HISTORY_PER_DAY_H_

#include <optional>
#include <string>

#include "history/history_summary.h"
#include "host/host.h"
#include "util/period.h"

namespace quorl {

// The days a period's uses are averaged over: the calendar days of the
// period up to the as-of day, that day included (PeriodWindow, periods.h);
// for `all` the days from the log's first day (`first_logged`) on, and
// nothing without one or when it comes after the as-of day.
std::optional<int> PerDayDays(Period period, const Date& as_of,
                              const std::optional<Date>& first_logged);

// The date of the log's first entry, as the summary found it; nothing for a
// log without entries.
std::optional<Date> FirstLoggedDay(const HistorySummary& summary);

// The same for the log at `path`, read as far as its first entry.
std::optional<Date> FirstLoggedDay(Host& host, const std::string& path);

// `uses` over `days` days, one decimal as printf's "%.1f" gives it: "2.5",
// "0.0".
std::string PerDayText(double uses, int days);

}  // namespace quorl

#endif  // QUORL_HISTORY_PER_DAY_H_
