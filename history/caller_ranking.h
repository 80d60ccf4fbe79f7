// The callers ranked by their plays in a period, over all doors or one:
// quorlstat --callers, and the data a page or bulletin of the board's most
// active callers is made from.
#ifndef QUORL_HISTORY_CALLER_RANKING_H_
#define QUORL_HISTORY_CALLER_RANKING_H_

#include <string>
#include <string_view>

#include "board/settings.h"
#include "history/caller_tally.h"
#include "history/day_totals.h"
#include "history/door_uses.h"
#include "history/log_entry.h"
#include "history/periods.h"
#include "util/byte_sink.h"

namespace quorl {

// Collects the plays of `period` (every day up to the as-of date for kAll,
// from the log) of door `door`, or of every door for 0, from the entries it
// is given, from the log's start on or from its end back. Callers are
// people, not spellings: names the same but for case are one caller
// (caller_tally.h), shown as their latest play spells them. Callers on the
// settings' list of callers not counted never appear, also those logged
// before they were put on it.
class CallerRanking {
 public:
  CallerRanking(const DoorUses& uses, const Settings& settings, Period period, int door);
  // `entry`, later than those added before (`later`) or earlier.
  void Add(const LogEntry& entry, bool later = true);
  // A line of the callers' totals (day_totals.h), all of whose plays fall in
  // the period: of a period of all days, up to an as-of date on or after
  // its last play.
  void Add(const CallerTotal& total);
  // The callers, most plays first, ties by name without regard to case:
  // their Uses are their plays. Nothing is added after.
  const CallerTally& Finish();
  // The callers as Finish ranked them.
  const CallerTally& Ranked() const { return tally_; }

 private:
  const DoorUses& uses_;
  const Settings& settings_;
  DayWindow window_;
  int door_;
  CallerTally tally_;
};

// A caller's name as a screen or terminal shows it: the characters of code
// page 437, every one that could become a display code or terminal sequence
// as "?" (board/shown_text.h), in UTF-8.
std::string ShownCaller(std::string_view utf8);

// The data of quorlstat --callers --json:
//   {"as_of": "2026-12-14", "period": "7d", "door": null,
//    "callers": [{"caller": "...", "plays": 3, "share": 42.9}, ...]}
// "door" is the door counted, null for all.
// Written into `out` a caller at a time.
void WriteCallersJson(const DoorUses& uses, Period period, int door, const CallerTally& ranked,
                      ByteSink& out);

}  // namespace quorl

#endif  // QUORL_HISTORY_CALLER_RANKING_H_
