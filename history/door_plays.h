// One door's plays in a period: its callers by their uses, and its last
// plays (quorlstat --door).
#ifndef QUORL_HISTORY_DOOR_PLAYS_H_
#define QUORL_HISTORY_DOOR_PLAYS_H_

#include <string>
#include <vector>

#include "history/caller_tally.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/log_entry.h"
#include "util/byte_sink.h"

namespace quorl {

struct DoorPlays {
  int door = 0;
  Period period = Period::kAll;
  // The callers (UTF-8, as logged), most uses first, ties by name.
  CallerTally callers;
  // The door's last plays in the period, newest first.
  std::vector<LoggedPlay> recent;
};

inline constexpr size_t kDoorRecentPlays = 10;

// Collects the plays of door `door` in `period` (every day up to the as-of
// date for kAll) from the entries it is given in file order.
class DoorPlaysCounter {
 public:
  DoorPlaysCounter(const DoorUses& uses, int door, Period period);
  void Add(const LogEntry& entry);
  DoorPlays Finish();

 private:
  const DoorUses& uses_;
  DoorPlays plays_;
  DayWindow window_;
  std::vector<LoggedPlay> ring_;
  size_t kept_ = 0;
};

// The data of quorlstat --door N --json, written into `out` a piece at a
// time (however many callers there are, only one is held as text):
//   {"as_of": "2026-12-14", "door": 7, "name": "...", "period": "7d",
//    "uses": 3, "callers": [{"caller": "...", "uses": 2, "last": "<time>"}],
//    "recent": [{"time": "...", "node": 2, "caller": "..."}],
//    "history": {...as in ReportJson}}
void WriteDoorPlaysJson(const DoorUses& uses, const DoorPlays& plays, const HistorySummary& summary,
                        ByteSink& out);

}  // namespace quorl

#endif  // QUORL_HISTORY_DOOR_PLAYS_H_
