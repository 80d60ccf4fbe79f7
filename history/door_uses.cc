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
  const size_t doors = static_cast<size_t>(LastDoor(board.doorCount)) + 1;
  nameEnds_.resize(doors);
  uses_.resize(doors);
  size_t name_bytes = 0;  // at least what the log's names take
  ForEachDoor(board.doorCount, [&](int door) { name_bytes += board.doors[door].name.size(); });
  names_.reserve(name_bytes);
  ForEachDoor(board.doorCount, [&](int door) {
    AppendLogText(board.doors[door].name, names_);
    nameEnds_[door] = names_.size();
    const std::optional<Date> last_date = ParseDateText(board.LastDate(door));
    if (last_date && DayNumber(*last_date) > asOfDay_) {
      lastUses_.resize(doors);
      lastUses_[door].wanted = true;
    }
  });
}

void DoorUses::Count(const LogEntry& entry, long times) {
  if (entry.day > asOfDay_) return;
  if (entry.IsSessionEnd()) {
    const int door = DoorOf(entry);
    if (door == 0) return;
    if (time_.empty()) time_.resize(uses_.size());
    Time& time = time_[door];
    for (int p = 0; p <= kLogPeriods; ++p) {
      if (p == kLogPeriods || windows_[p].Contains(entry.day)) {
        time.sessions[p] += 1;
        time.seconds[p] += *entry.seconds;
      }
    }
    time.last[static_cast<size_t>(time.ended++) % time.last.size()] = {*entry.seconds,
                                                                       entry.status};
    return;
  }
  if (entry.day < firstDay_ && lastUses_.empty()) return;
  const int door = DoorOf(entry);
  if (door == 0) return;
  // A day's total (day_totals.h) has no time and no caller.
  if (!lastUses_.empty()) {
    LastUse& last = lastUses_[door];
    if (last.wanted && !entry.time.empty() && (!last.seen || entry.day >= last.day)) {
      last.seen = true;
      last.day = entry.day;
      last.caller.assign(entry.caller);
    }
  }
  if (entry.day < firstDay_) return;
  AddUses(door, entry.day, times);
}

double DoorUses::Uses(int door, Period period) const {
  // uses_ has no slot for kAll, so this must return before the index below.
  if (period == Period::kAll) return board_->doors[door].uses;
  return static_cast<double>(uses_[door][static_cast<int>(period)]);
}

std::string DoorUses::LastUser(int door) const {
  if (lastUses_.empty() || !lastUses_[door].wanted) return std::string(board_->LastUser(door));
  const LastUse& last = lastUses_[door];
  return last.seen ? BoardText(last.caller) : std::string();
}

std::string DoorUses::LastDate(int door) const {
  if (lastUses_.empty() || !lastUses_[door].wanted) return std::string(board_->LastDate(door));
  const LastUse& last = lastUses_[door];
  return last.seen ? DateText(DateOfDay(last.day)) : std::string();
}

std::vector<SessionEnd> DoorUses::LastSessions(int door) const {
  std::vector<SessionEnd> last;
  if (time_.empty()) return last;
  const Time& time = time_[door];
  const long ring = static_cast<long>(time.last.size());
  for (long i = std::max(0L, time.ended - ring); i < time.ended; ++i) {
    last.push_back(time.last[static_cast<size_t>(i % ring)]);
  }
  return last;
}

std::vector<RankedDoor> RankDoorsByTime(const DoorUses& uses, Period period) {
  std::vector<RankedDoor> ranked;
  ranked.reserve(static_cast<size_t>(LastDoor(uses.board().doorCount)));
  ForEachDoor(uses.board().doorCount, [&](int door) {
    ranked.push_back({door, static_cast<double>(uses.Seconds(door, period))});
  });
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedDoor& a, const RankedDoor& b) { return a.uses > b.uses; });
  return ranked;
}

std::vector<RankedDoor> RankDoors(const DoorUses& uses, Period period, bool used_only) {
  std::vector<RankedDoor> ranked;
  ranked.reserve(static_cast<size_t>(LastDoor(uses.board().doorCount)));
  ForEachDoor(uses.board().doorCount, [&](int door) {
    const double count = uses.Uses(door, period);
    if (!used_only || count > 0) ranked.push_back({door, count});
  });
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
