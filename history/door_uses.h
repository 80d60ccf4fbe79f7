// The uses of each door in each period, counted from the history log, and
// the doors ranked by them.
#ifndef QUORL_HISTORY_DOOR_USES_H_
#define QUORL_HISTORY_DOOR_USES_H_

#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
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
  int DoorOf(const LogEntry& entry) const { return DoorNamed(entry.door, entry.name); }
  // The same for a door's number and its name as the log writes it.
  int DoorNamed(long number, std::string_view name) const {
    if (number < 1 || number >= static_cast<long>(nameEnds_.size())) return 0;
    const auto door = static_cast<size_t>(number);
    const size_t start = nameEnds_[door - 1];
    const bool same = nameEnds_[door] - start == name.size() &&
                      std::memcmp(names_.data() + start, name.data(), name.size()) == 0;
    return same ? static_cast<int>(door) : 0;
  }
  // Counts `entry` in every period that holds its day (none after as_of): a
  // use as a use (`times` times: the day totals' count), a session's end as
  // a timed session and its seconds.
  void Count(const LogEntry& entry, long times = 1);
  // Counts a line of the day totals (day_totals.h): `times` uses on `day`
  // of the door numbered `number` and named `name`, as Count counts an
  // entry of that day, door and name with no time and no caller.
  void CountDayTotal(int day, long number, std::string_view name, long times) {
    if (day > asOfDay_ || day < firstDay_) return;
    if (const int door = DoorNamed(number, name)) AddUses(door, day, times);
  }

  // Door `door`'s uses in `period`; for kAll the statistics file's count.
  double Uses(int door, Period period) const;
  // Door `door`'s timed sessions in `period`, and the seconds played in
  // them; for kAll the log's whole (as far as it was read).
  long Sessions(int door, Period period) const {
    return time_.empty() ? 0 : time_[door].sessions[Index(period)];
  }
  long long Seconds(int door, Period period) const {
    return time_.empty() ? 0 : time_[door].seconds[Index(period)];
  }
  // The door's last user and the date of that use, board texts, as of the
  // end of as_of: the statistics file's when it is dated on or before as_of
  // (or its date is no date quorl wrote), else the last use of the door in
  // the log up to as_of, else empty.
  std::string LastUser(int door) const;
  std::string LastDate(int door) const;
  // The door's last timed sessions, oldest first (suspect_door.h).
  std::vector<SessionEnd> LastSessions(int door) const;
  const Date& asOf() const { return asOf_; }
  int asOfDay() const { return asOfDay_; }
  const Board& board() const { return *board_; }

 private:
  const Board* board_;  // a pointer, so that a count can be copied and kept
  Date asOf_;
  int asOfDay_;
  int firstDay_;  // the first day of any period's window
  std::array<DayWindow, kLogPeriods> windows_;
  // The door names as the log writes them, one after another: door d's
  // ends at nameEnds_[d] and starts where door d - 1's ends.
  std::string names_;
  std::vector<size_t> nameEnds_;
  std::vector<std::array<long, kLogPeriods>> uses_;
  static size_t Index(Period period) { return static_cast<size_t>(period); }
  // Adds `times` uses on `day` (from firstDay_ on) in each period that holds
  // it; which those are is kept for the day last added, as counts come in
  // day order.
  void AddUses(int door, int day, long times) {
    if (day != windowsDay_) {
      windowsDay_ = day;
      for (int p = 0; p < kLogPeriods; ++p) inWindows_[p] = windows_[p].Contains(day) ? ~0L : 0;
    }
    for (int p = 0; p < kLogPeriods; ++p) uses_[door][p] += times & inWindows_[p];
  }
  int windowsDay_ = INT_MIN;  // no day: none is before firstDay_
  std::array<long, kLogPeriods> inWindows_{};
  struct Time {
    std::array<long, kLogPeriods + 1> sessions{};
    std::array<long long, kLogPeriods + 1> seconds{};
    std::array<SessionEnd, 3> last{};  // a ring of the last sessions
    long ended = 0;                    // sessions seen, all days up to as_of
  };
  std::vector<Time> time_;  // none until a session's end is counted
  // The last use up to as_of, from the log, of a door whose last use in the
  // statistics file came after as_of (none when no door's did).
  struct LastUse {
    bool wanted = false;
    bool seen = false;
    int day = 0;
    std::string caller;  // UTF-8, as logged
  };
  std::vector<LastUse> lastUses_;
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

// The board's doors by the seconds played in `period`, most first, ties by
// door number; `uses` of each is its seconds.
std::vector<RankedDoor> RankDoorsByTime(const DoorUses& uses, Period period);

}  // namespace quorl

#endif  // QUORL_HISTORY_DOOR_USES_H_
