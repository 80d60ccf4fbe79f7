// The history log: one CSV line for each counted use, appended under the
// board lock once QUORL.STA holds the use, and one for the end of each door
// session that quorl ran. Its lines end CR LF; its texts are UTF-8, the
// board's code page 437 converted; fields are quoted as RFC 4180 says. The
// first line is the header (log_entry.h). A log keeps the columns its header
// names: one begun with five gets five-column uses and no session ends.
#ifndef QUORL_HISTORY_LOG_WRITER_H_
#define QUORL_HISTORY_LOG_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/log_entry.h"
#include "host/host.h"
#include "util/fatal_error.h"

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

// The most of the log's end that an append reads (its last line lies within
// it), besides the header's bytes.
inline constexpr size_t kLogTailRead = 64 * 1024;

// What the first bytes of a log hold (as many as kLogHeaderLine has, or the
// whole log when it is shorter), read once for a run and handed on to the
// append: a log keeps the columns its header names.
struct LogHead {
  enum class Kind {
    kSevenColumns,  // the header of seven columns, ended by CR LF or by LF alone
    kFiveColumns,   // the header of five, so ended
    kCut,           // nothing (no log yet), or the start of either header: a crash cut it short
    kNoHeader,      // no log as quorl writes it
  } kind = Kind::kCut;
  // The log's size when its head was read (0 for a log not there); none
  // when it could not be read, for the append to read it itself.
  std::optional<std::uint64_t> size;
  // False for a log begun with five columns (its uses get five and no
  // session ends); true for one of seven and one not there yet.
  bool SevenColumns() const { return kind != Kind::kFiveColumns; }
};
LogHead ReadLogHead(Host& host, const std::string& path);

// Appends whole lines (each ending CR LF) to the log at `path` (taken as
// written, from the working directory when relative) in one write, and
// makes them durable. `head` is the log's head as ReadLogHead gave it; it is
// believed while the log's size is the one it was read at, and read again
// otherwise (and when not given). A log that is not there, or is empty, is
// created with its header, and its directory synced. Only the log's first
// bytes and its last line are read, never more than kLogTailRead of its end.
// A last line without its line end, which a crash can leave, is repaired
// first:
//   - a whole entry (a line the reader takes, in UTF-8 text) is completed
//     with its line end, and kept;
//   - the start of a line as quorl writes them is cut off (a header cut
//     short, too: the log starts afresh).
// A file that is not a log as quorl writes it is left as it is and nothing
// is written to it: no header line first, lines that end in CR alone, no LF
// in its last kLogTailRead bytes, or a last line that is neither of the two
// above (bytes that are no text, say). That refusal is the fatal error
// thrown, naming the file and why, as every other failure is; IsLogRefusal
// tells it from the others (a caller counts the use all the same, and drops
// its line: the log is the operator's to move away).
void AppendLinesToLog(Host& host, const std::string& path, std::string_view lines,
                      const LogHead& head = {});
// True for the error of a log that AppendLinesToLog leaves as it is.
bool IsLogRefusal(const FatalError& error);

// The same for a use's line, in the columns the log's header names.
void AppendToLog(Host& host, const std::string& path, const LoggedUse& use);
// A use's line for a log of seven columns or of five.
std::string UseLogLine(const LoggedUse& use, bool seven_columns);
// Appends the line of the session that began with `use`, the same way;
// false, writing nothing, for a log of five columns.
bool AppendSessionToLog(Host& host, const std::string& path, const LoggedUse& use,
                        const SessionEnd& end);

// The log's last `most` bytes (all of it when it is shorter), cut after its
// last line end: the whole lines the log ends with, the first of them perhaps
// only its end. Empty when the log is not there or cannot be read.
std::string LogEndLines(Host& host, const std::string& path, size_t most);

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_WRITER_H_
