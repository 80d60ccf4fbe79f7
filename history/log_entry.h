// One line of the history log: CSV (RFC 4180) with five fields,
// time,node,door,name,caller, under a header line of those names. A record
// is one line: no field holds a line end (quorl logs a control byte as its
// glyph), so a quote never joins lines.
//
//   2026-12-14T21:07:33+01:00,2,7,Legend of the Red Dragon,JANE DOE
#ifndef QUORL_HISTORY_LOG_ENTRY_H_
#define QUORL_HISTORY_LOG_ENTRY_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorl {

inline constexpr std::string_view kLogHeader = "time,node,door,name,caller";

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
};

// Where unquoted fields of a record are kept while an entry is used.
struct LogFields {
  std::array<std::string, 5> unquoted;
};

// The entry a record holds (a log line without its line end); nothing for a record that is not
// five fields, whose time is not a time, or whose door or node is not a
// number.
std::optional<LogEntry> ParseLogRecord(std::string_view record, LogFields& fields);

// True for a time as the log writes it: "2026-12-14T21:07:33+01:00" (or
// with "Z" for the offset), a real date and time of day.
bool IsLogTime(std::string_view time);

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_ENTRY_H_
