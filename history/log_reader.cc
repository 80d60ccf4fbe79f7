/*
 * Reads the log in either direction. Each reader cuts its buffer into lines, forwards by scanning
 * on for an LF or backwards by searching back for one, and NextEntry passes them to EntryOfLine
 * until one parses, so both directions skip by the same rules. Lines and entries are views into
 * the reader's own storage, which later calls overwrite.
 */
#include "history/log_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

constexpr size_t kReadBlock = 64 * 1024;

// The log, or nothing when there is none.
std::unique_ptr<ReadableFile> OpenLog(Host& host, const std::string& path) {
  std::unique_ptr<ReadableFile> file;
  const int err = host.OpenFile(path, &file);
  if (err == ENOENT) return nullptr;
  if (err != 0) FailToRead(host, err, path, path);
  return file;
}

[[noreturn]] void FailToReadLog(int err, const std::string& path) {
  FailOnFile(err, FileOp::kRead, site::kReadLine, path, path);
}

// The record without the CR of its line end; whether it is an entry or the
// header.
std::string_view WithoutCr(std::string_view record) {
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  return record;
}

// The next entry of the lines that `next_line` gives, in its direction.
template <typename NextLine>
bool NextEntry(const NextLine& next_line, LogFields& fields, long& skipped, LogEntry* entry) {
  LogLine line;
  while (next_line(&line)) {
    if (std::optional<LogEntry> read = EntryOfLine(line, fields, skipped)) {
      *entry = *read;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<LogEntry> EntryOfLine(const LogLine& line, LogFields& fields, long& skipped) {
  // A last line without its LF is refused even if it would parse: a status of 13 torn after its
  // first digit would read as 1.
  if (line.tooLong || !line.ended) {
    ++skipped;
    return std::nullopt;
  }
  const std::string_view record = WithoutCr(line.bytes);
  // Tested before parsing, so that a header is not counted as skipped.
  if (IsLogHeader(record)) return std::nullopt;
  std::optional<LogEntry> entry = ParseLogRecord(record, fields);
  if (!entry) ++skipped;
  return entry;
}

LogReader::LogReader(Host& host, std::string path)
    : path_(std::move(path)), file_(OpenLog(host, path_)) {
  if (file_ == nullptr) {
    // With end_ set and at_ equal to filled_, NextLine returns false without touching the null
    // file or buffer.
    end_ = true;
  } else {
    buffer_ = std::make_unique<char[]>(kReadBlock);
  }
}

LogReader::~LogReader() = default;

void LogReader::Fill() {
  size_t count = 0;
  if (const int err = file_->Read(buffer_.get(), kReadBlock, &count); err != 0) {
    FailToReadLog(err, path_);
  }
  at_ = 0;
  filled_ = count;
  if (count == 0) end_ = true;
}

bool LogReader::NextLine(LogLine* line) {
  carry_.clear();
  carryTooLong_ = false;
  // Once a line passes the limit its bytes are dropped, so carry_ never outgrows kMaxLogRecord.
  const auto keep = [&](const char* from, size_t count) {
    if (carryTooLong_) return;
    if (carry_.size() + count > kMaxLogRecord) {
      carryTooLong_ = true;
      carry_.clear();
    } else {
      carry_.append(from, count);
    }
  };
  for (;;) {
    if (at_ == filled_) {
      if (end_) break;
      Fill();
      continue;
    }
    const char* from = buffer_.get() + at_;
    const void* lf = std::memchr(from, '\n', filled_ - at_);
    if (lf == nullptr) {
      keep(from, filled_ - at_);
      at_ = filled_;
      continue;
    }
    const size_t count = static_cast<size_t>(static_cast<const char*>(lf) - from);
    at_ += count + 1;
    // Nothing carried means the line lies whole in the buffer and needs no copy. carryTooLong_ is
    // tested too, since an overlong line has emptied carry_.
    if (carry_.empty() && !carryTooLong_) {
      const bool too_long = count > kMaxLogRecord;
      *line =
          LogLine{too_long ? std::string_view() : std::string_view(from, count), true, too_long};
    } else {
      keep(from, count);
      *line = LogLine{carryTooLong_ ? std::string_view() : carry_, true, carryTooLong_};
    }
    return true;
  }
  if (carry_.empty() && !carryTooLong_) return false;
  *line = LogLine{carryTooLong_ ? std::string_view() : carry_, false, carryTooLong_};
  return true;
}

bool LogReader::Next(LogEntry* entry) {
  return NextEntry([&](LogLine* line) { return NextLine(line); }, fields_, skipped_, entry);
}

BackwardLogReader::BackwardLogReader(Host& host, std::string path)
    : path_(std::move(path)), file_(OpenLog(host, path_)) {}

BackwardLogReader::~BackwardLogReader() = default;

void BackwardLogReader::ReadBlock() {
  const size_t count = std::min(kReadBlock, start_);
  start_ -= count;
  std::string block(count, '\0');
  if (const int err = file_->Seek(start_); err != 0) FailToReadLog(err, path_);
  // One read may give fewer bytes than asked, so reading goes on until the block is full.
  for (size_t got = 0; got < count;) {
    size_t piece = 0;
    if (const int err = file_->Read(block.data() + got, count - got, &piece); err != 0) {
      FailToReadLog(err, path_);
    }
    if (piece == 0) FailToReadLog(EIO, path_);  // the log shrank while it was read
    got += piece;
  }
  // Cuts off the lines already given before the older block goes in front, which makes a line
  // split between blocks whole.
  buffer_.resize(end_);
  buffer_.insert(0, block);
  end_ += count;
}

bool BackwardLogReader::PreviousLine(LogLine* line) {
  if (done_) return false;
  bool ended = true;
  if (!begun_) {
    begun_ = true;
    start_ = file_ == nullptr ? 0 : file_->Size();
    if (start_ == 0) {
      done_ = true;
      return false;
    }
    ReadBlock();
    ended = buffer_[end_ - 1] == '\n';
    // Drops the final LF, which would otherwise yield an empty line after it.
    if (ended) --end_;
  }
  bool too_long = false;
  for (;;) {
    const std::string_view held(buffer_.data(), end_);
    const size_t lf = held.rfind('\n');
    if (lf != std::string_view::npos || start_ == 0) {
      const size_t from = lf == std::string_view::npos ? 0 : lf + 1;
      too_long = too_long || end_ - from > kMaxLogRecord;
      *line = LogLine{too_long ? std::string_view() : held.substr(from), ended, too_long};
      if (lf == std::string_view::npos) {
        done_ = true;
      } else {
        // Moves onto the LF before the line just given: for a, LF, b, LF, end_ goes from 3 to 1,
        // giving b and then a. The bytes stay in place, so the view in line holds until the next
        // call.
        end_ = lf;
      }
      return true;
    }
    if (end_ > kMaxLogRecord) {
      // Too long to keep: only its start is looked for.
      too_long = true;
      // The dropped tail is not measured again, so too_long stays set until this line's start is
      // found.
      buffer_.clear();
      end_ = 0;
    }
    ReadBlock();
  }
}

bool BackwardLogReader::Previous(LogEntry* entry) {
  return NextEntry([&](LogLine* line) { return PreviousLine(line); }, fields_, skipped_, entry);
}

}  // namespace quorl
