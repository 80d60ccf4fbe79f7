// Reading the history log, from its start (a report of the whole history)
// or from its end backwards (a bulletin, as far back as its period goes).
// Either holds one 64 KB buffer and the line being read, never the log.
//
// A record is one line: it ends at its LF (a CR before the LF is dropped),
// and a quote never joins lines. quorl's own lines never need to: the texts
// it logs hold no line end (a control byte is logged as its glyph). So a
// line that is not an entry (not five fields, a time that is not a time, a
// door or node that is not a number, an odd number of quotes, a last line
// without its line end, a line longer than kMaxLogRecord) is skipped and
// counted, and costs no other line. A header line is neither. Both readers
// see the same lines, so they give the same entries, in opposite orders, and
// skip the same lines.
#ifndef QUORL_HISTORY_LOG_READER_H_
#define QUORL_HISTORY_LOG_READER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "history/log_entry.h"
#include "host/host.h"

namespace quorl {

// A physical line of the log, without its LF (a CR before it kept).
struct LogLine {
  std::string_view bytes;
  bool ended = true;     // false for the log's last bytes when no LF ends them
  bool tooLong = false;  // longer than kMaxLogRecord; `bytes` is then empty
};

// The entry a physical line holds, or nothing for the header or a line that
// is not an entry (counted in `skipped`). The entry's views are into the line
// or `fields`.
std::optional<LogEntry> EntryOfLine(const LogLine& line, LogFields& fields, long& skipped);

class LogReader {
 public:
  // `path` is the system's path to the log, relative to the working
  // directory or absolute. A log that cannot be opened or read (but is
  // there) is a fatal error.
  LogReader(Host& host, std::string path);
  ~LogReader();
  LogReader(const LogReader&) = delete;
  LogReader& operator=(const LogReader&) = delete;

  // The next entry in file order; false after the last. The entry's views
  // last until the next call.
  bool Next(LogEntry* entry);
  // The records skipped so far.
  long skipped() const { return skipped_; }

 private:
  bool NextLine(LogLine* line);
  void Fill();

  std::string path_;
  std::unique_ptr<ReadableFile> file_;
  std::unique_ptr<char[]> buffer_;
  size_t at_ = 0, filled_ = 0;
  bool end_ = false;
  std::string carry_;  // a line that runs past the buffer
  bool carryTooLong_ = false;
  LogFields fields_;
  long skipped_ = 0;
};

class BackwardLogReader {
 public:
  BackwardLogReader(Host& host, std::string path);
  ~BackwardLogReader();
  BackwardLogReader(const BackwardLogReader&) = delete;
  BackwardLogReader& operator=(const BackwardLogReader&) = delete;

  // The entry before the last one given, starting from the log's end; false
  // at its start. The entry's views last until the next call.
  bool Previous(LogEntry* entry);
  long skipped() const { return skipped_; }

 private:
  bool PreviousLine(LogLine* line);
  // Reads the block before the bytes held, in front of them.
  void ReadBlock();

  std::string path_;
  std::unique_ptr<ReadableFile> file_;
  size_t start_ = 0;    // the file offset of buffer_'s first byte
  std::string buffer_;  // the bytes read and not yet given, up to end_
  size_t end_ = 0;
  bool begun_ = false, done_ = false;
  LogFields fields_;
  long skipped_ = 0;
};

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_READER_H_
