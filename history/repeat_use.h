// Repeat uses ([count] repeat): a caller who opens a door again within the
// repeat time of their last counted use of it makes no new use. A repeat is
// neither counted in QUORL.STA nor logged as a use, so that every count
// made from either (the door lists, quorlstat, the bulletins, the web page,
// the day totals) leaves it out alike; its door session's end is still
// logged, as a session's end alone, so that time played stays whole.
//
// The statistics file keeps only the date of a door's last use, so the
// earlier uses are the log's: read from its end backwards, its uses only (a
// session's end is written when its door ends, with its use's time), as
// far back as the repeat time and kRepeatLogSlack before the use judged,
// never the whole log. The uses a run counts before they reach the log (the
// queued ones it counts first, an earlier run's lines it appends again) are
// kept as they are counted.
#ifndef QUORL_HISTORY_REPEAT_USE_H_
#define QUORL_HISTORY_REPEAT_USE_H_

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace quorl {

// How far the log is read back beyond the repeat time: a log's uses are in
// the order they were counted, and a queued use is counted (and logged)
// after uses that came a few seconds after it (the time a run waits for the
// lock), so its line may be that much older than the lines before it.
inline constexpr long kRepeatLogSlack = 15 * 60;

// The seconds since 1970-01-01 00:00 UTC of a moment on the local clock.
long long UtcSecond(const LocalTime& time);

class RepeatUses {
 public:
  // `log` is the history log's path; `window` the repeat time in seconds
  // (above 0); `unlogged_lines` whole lines of the log (CR LF each) counted
  // already but not yet in it.
  RepeatUses(Host& host, std::string log, long window, std::string_view unlogged_lines);

  // Whether the use of door `door` (named `door_name` in QUORL.CFG, code
  // page 437) by `caller` (the drop file's name) at `time` is a repeat: the
  // same caller (their name as the log keeps it, compared by the case fold
  // of display/cp437.h, blanks at its end left out) used the same door
  // (its number and name) at most `window` seconds before, in a use
  // counted. When it is not, it is kept
  // as counted, for the uses judged after it; so judge the uses in the order
  // they are counted. A log that cannot be read makes no use a repeat
  // beyond the lines read (the use is counted; the log's error is the
  // append's to tell).
  bool IsRepeat(const LocalTime& time, int door, std::string_view door_name,
                std::string_view caller);

 private:
  struct Use {
    long long second;
    long door;
    std::string doorName;  // UTF-8, as logged
    std::string caller;    // UTF-8, as logged
  };
  // Reads the log's uses from its end back to `from` (a second).
  void ReadLog(long long from);

  Host* host_;
  std::string log_;
  long window_;
  bool read_ = false;
  long long readFrom_ = 0;
  std::vector<Use> logged_;   // the log's, newest first
  std::vector<Use> counted_;  // not in the log yet, in the order counted
};

}  // namespace quorl

#endif  // QUORL_HISTORY_REPEAT_USE_H_
