// The log's uses counted per day, door and door name, kept beside the log
// (its path and ".days"), so that a bulletin of the year reads a number for
// each day and door instead of a year of lines.
//
// The totals are a cache, never a source: whatever the file holds, a count
// from it is the log's. The file says how much of the log it counts: the
// log's first `offset` bytes, whole lines, and the last bytes before that
// offset. A run reads the totals and counts the log's lines after the offset
// itself (the tail: those appended since); once the tail is longer than a
// limit, its lines are added to the totals and the file rewritten. Each line
// of the log is so counted once, where its date falls, whatever the order of
// the dates.
//
// Every line of the file ends in a check of its bytes and of its place among
// the lines (a 32-bit hash, 8 hex digits), and the head line in a check of
// its own and says how many bytes the lines take: a line edited, copied, moved or
// cut, a count below 1, lines added or taken away, a file cut short or made
// longer, each shows, and the totals are counted again from the whole log
// and the file written anew. So are they when the file is missing, is not
// one of this form (an older quorl's file is simply rebuilt), when the log
// is shorter than the offset, or when the log's bytes before the offset are
// not those recorded (the log was replaced, cut, or edited near its end).
// An edit of the log further back that keeps its length and those last
// bytes goes unseen: quorlstat --rebuild (RebuildDayTotals) counts the
// totals anew on purpose, after the log was edited or archived by hand.
//
// The lines of totals are in day order. A run reads little more than those
// of the days it counts: the file's last 64 KB, read first from its end as
// far as they go, and, when they begin before it, the lines from their first
// on, found by halving the file. It keeps their counts only when every line
// it read is whole and in order: otherwise the totals are counted again from
// the log. The lines of earlier days are checked when the file is written
// anew.
//
// The form, one line each ("\n" ends a line; CHECK is a blank and 8
// lowercase hex digits):
//   QUORL DAY TOTALS 2
//   OFFSET MARK BYTES CHECK             the head line
//   DAY DOOR COUNT NAME CHECK           a line of totals, ordered by day,
//                                       door, name; DAY a day number
//                                       (periods.h), NAME as logged
//
// A line counts as the log reader counts it (log_reader.h), a line at a
// time: quorl's own lines never span lines, and a record that does is not
// counted here.
#ifndef QUORL_HISTORY_DAY_TOTALS_H_
#define QUORL_HISTORY_DAY_TOTALS_H_

#include <climits>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history/door_uses.h"
#include "history/log_entry.h"
#include "host/host.h"
#include "util/fatal_error.h"

namespace quorl {

// The longest tail counted line by line before it is added to the totals.
// Each run reads the tail, and one run in so many rewrites the whole file:
// 32 KB (about 550 uses) keeps both costs small.
inline constexpr size_t kDayTotalsTail = 32 * 1024;

std::string DayTotalsPath(const std::string& log_path);

// Counts every entry of the log at `log_path` of a day from `first_day` on
// into `uses`, from the totals and the log's tail, bringing the totals up to
// date as the file's head says. The totals of earlier days are passed over.
// A failure to read the log is thrown. The totals are rebuildable, so a
// failure to write them loses nothing: the count is whole all the same, and
// the error is returned for the caller to tell the operator (once a run).
[[nodiscard]] std::optional<FatalError> CountFromDayTotals(Host& host, const std::string& log_path,
                                                           DoorUses& uses, int first_day = INT_MIN,
                                                           size_t tail_limit = kDayTotalsTail);

// Counts the totals of the whole log at `log_path` anew and writes them
// (quorlstat --rebuild), and removes the callers' totals, counted anew when
// next asked for; with no log, removes both. Throws when it cannot.
void RebuildDayTotals(Host& host, const std::string& log_path);

// The callers' totals: the same cache for callers, beside the log (its path
// and ".callers"), so that a callers bulletin of all days, or a statistics
// door, reads a line for each caller and door instead of the whole log.
//
// For each door (its number and its name as logged) and caller (names the
// same but for case, display/cp437.h, are one caller), the plays of the log
// up to the file's offset: their count, the time of the last one as logged,
// and the caller as that last play spells the name. The log's lines after
// the offset (the tail) are handed on as entries, to be counted as they
// stand; once the tail is longer than the limit, they are added and the file
// written anew. Every line is checked as the day totals' are, and the whole
// file is read and checked before any line is believed: a file that fails is
// counted again from the whole log. The form:
//   QUORL CALLER TOTALS 1
//   OFFSET MARK BYTES CHECK
//   DOOR COUNT NAME_BYTES NAME LAST_TIME CALLER CHECK
// ordered by door, name and folded caller.
//
// For a statistics door (read without the board's lock, as any reader of
// the log does; a run that rewrites the file replaces it whole, so a reader
// sees the old file or the new one): CountFromCallerTotals with a `total`
// that keeps the lines of one caller (SameFoldedGlyphs, display/cp437.h) and
// a `tail` that counts that caller's entries gives every door's plays by
// that caller, all days, and the last play, at the cost of the file and the
// tail, never the whole log. Plays of recent days (today, the 7 or 30 days)
// are the log's own lines read from its end back (BackwardLogReader,
// log_reader.h), as the callers bulletins of those periods read them; the
// day totals above hold each day's uses of every door, all callers together.
struct CallerTotal {
  long door = 0;
  std::string_view name;      // the door's, as logged
  std::string_view caller;    // UTF-8, as the last play spells it
  long count = 0;             // at least 1
  std::string_view lastTime;  // the last play's, as logged (IsLogTime)
  int lastDay = 0;            // its date, as a day number (periods.h)
};

std::string CallerTotalsPath(const std::string& log_path);

// Hands every caller total of the log at `log_path` to `total` (the views
// last for the call), and each use in the log's tail to `tail` in log order,
// after them; brings the file up to date. A failure to read the log is
// thrown; one to write the file is returned, as CountFromDayTotals does.
[[nodiscard]] std::optional<FatalError> CountFromCallerTotals(
    Host& host, const std::string& log_path, const std::function<void(const CallerTotal&)>& total,
    const std::function<void(const LogEntry&)>& tail, size_t tail_limit = kDayTotalsTail);

}  // namespace quorl

#endif  // QUORL_HISTORY_DAY_TOTALS_H_
