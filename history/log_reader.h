// Reading the history log, from its start (a report of the whole history)
// or from its end backwards (a bulletin, as far back as its period goes).
// Either holds one 64 KB buffer and the record being read, never the log.
//
// A missing log is an empty history. A record that is not an entry (not five
// or seven fields, a time that is not a time, a door or node that is not a number, a
// last line without its line end, a record longer than kMaxLogRecord) is
// skipped and counted. A header line is neither.
#ifndef QUORL_HISTORY_LOG_READER_H_
#define QUORL_HISTORY_LOG_READER_H_

#include <memory>
#include <string>
#include <string_view>

#include "history/log_entry.h"
#include "host/host.h"

namespace quorl {

// The longest record read; a longer one is skipped. (A line the log's writer
// makes is far shorter: two texts of at most 255 board characters.)
inline constexpr size_t kMaxLogRecord = 16 * 1024;

// A physical line of the log, without its LF (a CR before it kept).
struct LogLine {
  std::string_view bytes;
  bool ended = true;     // false for the log's last bytes when no LF ends them
  bool tooLong = false;  // longer than kMaxLogRecord; `bytes` is then empty
};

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
  std::string record_;  // lines joined where a quoted field holds a line end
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
  std::string record_;
  LogFields fields_;
  long skipped_ = 0;
};

// True when `record` has an even number of quotes.
bool QuotesBalance(std::string_view record);
// True when `record` ends inside a quoted field: it goes on in the next line.
bool EndsInQuotes(std::string_view record);

}  // namespace quorl

#endif  // QUORL_HISTORY_LOG_READER_H_
