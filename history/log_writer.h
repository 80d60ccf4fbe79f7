// The history log: one CSV line for each counted use, appended under the
// board lock once QUORL.STA holds the use, and one for the end of each door
// session that quorl ran. Its lines end CR LF; its texts are UTF-8, the
// board's code page 437 converted; fields are quoted as RFC 4180 says. The
// first line is the header (log_entry.h). A log keeps the columns its header
// names: one begun with five gets five-column uses and no session ends.
#ifndef QUORL_HISTORY_LOG_WRITER_H_
#define QUORL_HISTORY_LOG_WRITER_H_

#include <optional>
#include <string>
#include <string_view>

#include "history/log_entry.h"
#include "host/host.h"

namespace quorl {

// The header line that opens a new log, its line end included.
inline constexpr std::string_view kLogHeaderLine = "time,node,door,name,caller,seconds,status\r\n";

// One counted use.
struct LoggedUse {
  LocalTime time;
  std::optional<int> node;  // when it is known
  int door;
  std::string_view doorName;  // as QUORL.CFG names the door (code page 437)
  std::string_view caller;    // the last user as stored (code page 437)
};

// The local time with its offset from UTC: 2026-12-14T21:07:33+01:00.
std::string LogTimeText(const LocalTime& time);

// A use's line in a log of five columns, its line end included.
std::string LogLine(const LoggedUse& use);
// A use's line in a log of seven columns: the same with two empty fields.
std::string SevenColumnLogLine(const LoggedUse& use);
// The line of a session's end: its use's fields, the seconds and the status.
std::string SessionEndLine(const LoggedUse& use, const SessionEnd& end);

// Appends a use's line to the log at `path` (taken as written, from the
// working directory when relative) and makes it durable. A log that is not
// there is created with its header, and its directory synced. A last line
// without its line end, which a crash can leave, is cut off first: only the
// file's tail (and its first line, for its columns) is read. Any failure is
// fatal, naming the file.
void AppendToLog(Host& host, const std::string& path, const LoggedUse& use);
// Appends the line of the session that began with `use`, the same way.
// False, writing nothing, for a log of five columns.
bool AppendSessionToLog(Host& host, const std::string& path, const LoggedUse& use,
                        const SessionEnd& end);

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_WRITER_H_
