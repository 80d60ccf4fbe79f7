// The uses of each door in each period, counted from the history log, and
// the doors ranked by them.
#ifndef QUORL_HISTORY_DOOR_USES_H_
#define QUORL_HISTORY_DOOR_USES_H_

#include <array>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "history/log_entry.h"
#include "history/periods.h"

namespace quorl {

class DoorUses {
 public:
  // The board's doors, with no uses yet, counted as of the end of `as_of`.
  DoorUses(const Board& board, const Date& as_of);

  // The door of QUORL.CFG that `entry` is a use of: its number is the door's
  // and its name the door's name byte for byte (a renamed door starts
  // afresh); 0 for none.
  int DoorOf(const LogEntry& entry) const;
  // Counts `entry` (`times` times: the day totals' count) in every period
  // that holds its day (none after as_of).
  void Count(const LogEntry& entry, long times = 1);

  // Door `door`'s uses in `period`; for kAll the statistics file's count.
  double Uses(int door, Period period) const;
  const Date& asOf() const { return asOf_; }
  int asOfDay() const { return asOfDay_; }
  const Board& board() const { return board_; }

 private:
  const Board& board_;
  Date asOf_;
  int asOfDay_;
  int firstDay_;  // the first day of any period's window
  std::array<DayWindow, kLogPeriods> windows_;
  std::vector<std::string> names_;  // door names as the log writes them
  std::vector<std::array<long, kLogPeriods>> uses_;
};

struct RankedDoor {
  int door;
  double uses;
};

// The board's doors by their uses in `period`, most first, ties by door
// number; without the doors not used in it when `used_only`.
std::vector<RankedDoor> RankDoors(const DoorUses& uses, Period period, bool used_only);

// The uses of all ranked doors together.
double TotalUses(const std::vector<RankedDoor>& ranked);

}  // namespace quorl

#endif  // QUORL_HISTORY_DOOR_USES_H_
