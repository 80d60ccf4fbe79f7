/*
 * Tallies log entries per door and sorts the doors by the totals. The constructor fixes the period
 * windows and door names, Count then takes entries one at a time, and the getters and ranking
 * functions read what it has added up. The tallies are indexed by door number without a bounds
 * check in the getters, and some answers come from the board through a stored pointer, so the
 * board must outlive the object.
 */
#include "history/door_uses.h"

#include <algorithm>

#include "board/door_table.h"
#include "history/log_text.h"
#include "util/date_text.h"

namespace quorl {

DoorUses::DoorUses(const Board& board, const Date& as_of)
    : board_(&board), asOf_(as_of), asOfDay_(DayNumber(as_of)) {
  firstDay_ = asOfDay_;
  for (int p = 0; p < kLogPeriods; ++p) {
    windows_[p] = PeriodWindow(static_cast<Period>(p), as_of);
    firstDay_ = std::min(firstDay_, windows_[p].first);
  }
  // One slot more than the last door number, so that a door number is itself the index; DoorOf can
  // then use 0 for no door.
  const int last = LastDoor(board.doorCount);
  names_.resize(static_cast<size_t>(last) + 1);
  uses_.resize(static_cast<size_t>(last) + 1);
  time_.resize(static_cast<size_t>(last) + 1);
  lastUses_.resize(static_cast<size_t>(last) + 1);
  ForEachDoor(board.doorCount, [&](int door) {
    names_[door] = LogText(board.doors[door].name);
    const std::optional<Date> last_date = ParseDateText(board.LastDate(door));
    // A statistics date after as_of says nothing about earlier uses, so the log must supply this
    // door's last one. A date that does not parse leaves the flag false.
    lastUses_[door].wanted = last_date && DayNumber(*last_date) > asOfDay_;
    anyLastUseWanted_ = anyLastUseWanted_ || lastUses_[door].wanted;
  });
}

int DoorUses::DoorOf(const LogEntry& entry) const {
  if (entry.door < 1 || entry.door >= static_cast<long>(names_.size())) return 0;
  const int door = static_cast<int>(entry.door);
  return names_[door] == entry.name ? door : 0;
}

void DoorUses::Count(const LogEntry& entry, long times) {
  if (entry.day > asOfDay_) return;
  if (entry.IsSessionEnd()) {
    const int door = DoorOf(entry);
    if (door == 0) return;
    Time& time = time_[door];
    // The extra pass at kLogPeriods has no window and takes sessions older than all of them, which
    // is why session ends are handled before the firstDay_ cutoff below.
    for (int p = 0; p <= kLogPeriods; ++p) {
      if (p == kLogPeriods || windows_[p].Contains(entry.day)) {
        time.sessions[p] += 1;
        time.seconds[p] += *entry.seconds;
      }
    }
    // ended never wraps; its remainder picks the slot, so with three slots the fourth session
    // overwrites slot 0.
    time.last[static_cast<size_t>(time.ended++) % time.last.size()] = {*entry.seconds,
                                                                       entry.status};
    return;
  }
  if (entry.day < firstDay_ && !anyLastUseWanted_) return;
  const int door = DoorOf(entry);
  if (door == 0) return;
  // A day's total (day_totals.h) has no time and no caller.
  if (lastUses_[door].wanted && !entry.time.empty() && (!lastUses_[door].seen || entry.day >= lastUses_[door].day)) {
    lastUses_[door].seen = true;
    // Later lines of the same day replace earlier ones, but a line out of date order cannot move
    // the last use back.
    lastUses_[door].day = entry.day;
    lastUses_[door].caller.assign(entry.caller);
  }
  if (entry.day < firstDay_) return;
  for (int p = 0; p < kLogPeriods; ++p)
    uses_[door][p] += windows_[p].Contains(entry.day) ? times : 0;
}

double DoorUses::Uses(int door, Period period) const {
  // uses_ has no slot for kAll, so this must return before the index below.
  if (period == Period::kAll) return board_->doors[door].uses;
  return static_cast<double>(uses_[door][static_cast<int>(period)]);
}

std::string DoorUses::LastUser(int door) const {
  const LastUse& last = lastUses_[door];
  if (!last.wanted) return std::string(board_->LastUser(door));
  return last.seen ? BoardText(last.caller) : std::string();
}

std::string DoorUses::LastDate(int door) const {
  const LastUse& last = lastUses_[door];
  if (!last.wanted) return std::string(board_->LastDate(door));
  return last.seen ? DateText(DateOfDay(last.day)) : std::string();
}

std::vector<SessionEnd> DoorUses::LastSessions(int door) const {
  const Time& time = time_[door];
  std::vector<SessionEnd> last;
  const long ring = static_cast<long>(time.last.size());
  // With ended at 5 and three slots, i runs 2, 3, 4 and reads slots 2, 0, 1.
  for (long i = std::max(0L, time.ended - ring); i < time.ended; ++i) {
    last.push_back(time.last[static_cast<size_t>(i % ring)]);
  }
  return last;
}

std::vector<RankedDoor> RankDoorsByTime(const DoorUses& uses, Period period) {
  std::vector<RankedDoor> ranked;
  ForEachDoor(uses.board().doorCount, [&](int door) {
    ranked.push_back({door, static_cast<double>(uses.Seconds(door, period))});
  });
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedDoor& a, const RankedDoor& b) { return a.uses > b.uses; });
  return ranked;
}

std::vector<RankedDoor> RankDoors(const DoorUses& uses, Period period, bool used_only) {
  std::vector<RankedDoor> ranked;
  ForEachDoor(uses.board().doorCount, [&](int door) {
    const double count = uses.Uses(door, period);
    if (!used_only || count > 0) ranked.push_back({door, count});
  });
  // The sort must be stable to keep equal counts in ForEachDoor's order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedDoor& a, const RankedDoor& b) { return a.uses > b.uses; });
  return ranked;
}

double TotalUses(const std::vector<RankedDoor>& ranked) {
  double total = 0;
  for (const RankedDoor& door : ranked) total += door.uses;
  return total;
}

}  // namespace quorl
