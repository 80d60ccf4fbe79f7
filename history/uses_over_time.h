// The uses of a period spread over its time: per hour of the day for today,
// per day for 7d, 30d and month, per month for year and all. Counted from the
// same entries as the doors' uses, in one pass, with one count per column:
// the memory is the period's, never the log's.
#ifndef QUORL_HISTORY_USES_OVER_TIME_H_
#define QUORL_HISTORY_USES_OVER_TIME_H_

#include <string>
#include <vector>

#include "history/door_uses.h"
#include "history/log_entry.h"
#include "history/periods.h"

namespace quorl {

enum class TimeStep { kHour, kDay, kMonth };

struct TimeColumn {
  std::string label;  // on the axis: "21", "12-14", "2026-12"
  std::string name;   // whole: "2026-12-14 21:00", "2026-12-14", "2026-12"
  long uses = 0;
};

// The months `all` shows at most: the last ten years up to the as-of month.
inline constexpr int kMostMonths = 120;

class UsesOverTime {
 public:
  // The columns of `period` as of the as-of date of `uses`, all at zero.
  UsesOverTime(const DoorUses& uses, Period period);

  // Counts `entry` in its column when `uses` counts it in the period: a use
  // of one of the board's doors on a day of the period (for all, any day up
  // to the as-of date).
  void Add(const LogEntry& entry);

  TimeStep step() const { return step_; }
  // The columns, oldest first. For all: from the month of the first use
  // counted, or kMostMonths back, to the as-of month; none without uses.
  std::vector<TimeColumn> Columns() const;
  // For all: the uses before the first month shown.
  long earlier() const { return earlier_; }

 private:
  const DoorUses& uses_;
  TimeStep step_;
  DayWindow window_;
  int firstMonth_ = 0;  // kMonth: the month of counts_[0], as year * 12 + month - 1
  int firstUsed_;       // the first column with a use; counts_.size() for none
  std::vector<long> counts_;
  long earlier_ = 0;
};

}  // namespace quorl

#endif  // QUORL_HISTORY_USES_OVER_TIME_H_
