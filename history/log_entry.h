// One line of the history log: CSV (RFC 4180) with seven fields,
// time,node,door,name,caller,seconds,status, under a header line of those
// names. A use leaves the last two empty; a door session's end, the line
// written when a door that quorl started has ended, repeats its use's
// fields and gives the seconds played and the door's exit status. A log
// begun before sessions were logged has five fields, the first five. A
// record is one line: no field holds a line end (quorl logs a control byte
// as its glyph), so a quote never joins lines.
//
//   2026-12-14T21:07:33+01:00,2,7,Legend of the Red Dragon,JANE DOE,,
//   2026-12-14T21:07:33+01:00,2,7,Legend of the Red Dragon,JANE DOE,754,0
#ifndef QUORL_HISTORY_LOG_ENTRY_H_
#define QUORL_HISTORY_LOG_ENTRY_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace quorl {

inline constexpr std::string_view kLogHeader = "time,node,door,name,caller,seconds,status";
inline constexpr std::string_view kFiveColumnLogHeader = "time,node,door,name,caller";

// True for either header.
inline bool IsLogHeader(std::string_view record) {
  return record == kLogHeader || record == kFiveColumnLogHeader;
}

// The longest line read; a longer one is skipped. (A line the log's writer
// makes is far shorter: two texts of at most 255 board characters.)
inline constexpr size_t kMaxLogRecord = 16 * 1024;

// An entry's fields, views into the record or into the fields' scratch.
struct LogEntry {
  std::string_view time;  // local time and its offset, as written
  std::optional<long> node;
  long door = 0;
  std::string_view name;    // UTF-8
  std::string_view caller;  // UTF-8
  int day = 0;              // the date of the time field, as a day number (periods.h)
  // A session's end: the seconds played and the door's exit status (128 and
  // the signal number for a door a signal ended); nothing on a use.
  std::optional<long> seconds;
  long long status = 0;

  // A session's end is no use.
  bool IsSessionEnd() const { return seconds.has_value(); }
};

// How a door session ended.
struct SessionEnd {
  long seconds = 0;      // played, whole seconds
  long long status = 0;  // the door's exit status
};

// Where unquoted fields of a record are kept while an entry is used.
struct LogFields {
  std::array<std::string, 7> unquoted;
};

// The entry a record holds (a log line without its line end); nothing for a
// record that is not five or seven fields, whose time is not a time, whose
// door or node is not a number, or whose seconds (when given) or status is
// not a number.
std::optional<LogEntry> ParseLogRecord(std::string_view record, LogFields& fields);

// True for a time as the log writes it: "2026-12-14T21:07:33+01:00" (or
// with "Z" for the offset), a real date and time of day.
bool IsLogTime(std::string_view time);
// The time such a text names, or nothing when IsLogTime refuses it.
std::optional<LocalTime> ParseLogTime(std::string_view time);

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_ENTRY_H_
