#ifndef QUORL_UTIL_TEXT_READER_H_
#define QUORL_UTIL_TEXT_READER_H_

#include <cstddef>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "util/fatal_error.h"
#include "util/number.h"

namespace quorl {

// Longest text the system holds; a longer one is "Illegal function call".
inline constexpr size_t kMaxTextLength = 32767;

// Reads a text file from start to end by lines and number items.
//
// Line ends are CR or CR LF; a LF alone stays in the text, and so does a CR
// that directly follows LFs. NUL bytes are dropped. A 0x1A byte ends the file
// for good: nothing after it can be read.
//
// A Unix text file, one with no CR before its end (its last byte or its first
// 0x1A) but at least one LF, is read with every LF counting as CR LF. A file
// with any CR before its end is read as it is.
class TextReader {
 public:
  // `name` and `path` tell the operator which file a failure is about: the
  // file as the system names it and where it lies on disk.
  explicit TextReader(std::string bytes, std::string name = {}, std::string path = {});

  // True when no byte is left before the end of the file or its 0x1A byte.
  bool AtEnd() const { return pos_ >= bytes_.size(); }

  // The next line; fails with "Input past end of file" at the end. The text
  // stays valid for as long as the reader: most lines are views into the
  // file's bytes, the few that lose NUL bytes are kept by the reader.
  std::string_view ReadLine() {
    // The common line: bytes without NUL up to a CR that does not follow a
    // LF, not too long.
    if (!AtEnd()) {
      const char* start = bytes_.data() + pos_;
      const char* cr = static_cast<const char*>(std::memchr(start, '\r', NextNul() - pos_));
      if (cr != nullptr && (cr == start || cr[-1] != '\n') &&
          static_cast<size_t>(cr - start) <= kMaxTextLength) {
        const size_t length = static_cast<size_t>(cr - start);
        pos_ += length + 1;
        if (Next('\n')) ++pos_;
        return {start, length};
      }
    }
    return ReadLineByteByByte();
  }

  // The next line as ReadLine reads it, or nothing at the end of the file.
  std::optional<std::string_view> NextLine() {
    if (AtEnd()) return std::nullopt;
    return ReadLine();
  }
  // The next number item: blanks skipped, then the bytes up to a blank, a
  // comma or a line end turned into a number. Fails with "Input past end of
  // file" when only blanks are left.
  Number ReadNumberItem();

 private:
  // The general path of ReadLine, for any line: built byte by byte, NUL
  // bytes dropped and a CR after LFs kept, and kept by the reader; or the
  // failure at the end of the file.
  std::string_view ReadLineByteByByte();
  // The general path of ReadNumberItem, for any item: its text parsed in
  // full.
  Number ParseNumberItem();
  // Passes over the byte that ended a number item at the read position (none
  // at the end of the file), or over the blanks after `ended_on` and the
  // comma or line end that follows them.
  void PassItemEnd();
  void PassItemEnd(char ended_on);
  bool Next(char c) const { return !AtEnd() && bytes_[pos_] == c; }
  // Where the next NUL byte at or after the read position is, or the end.
  size_t NextNul() {
    if (nul_ < pos_) FindNul();
    return nul_;
  }
  void FindNul();
  // "Illegal function call" for a text longer than kMaxTextLength.
  void CheckLength(size_t length, Location where) const {
    if (length > kMaxTextLength) FailTooLong(where);
  }
  [[noreturn]] void FailTooLong(Location where) const;
  // "Input past end of file", with how the file ended.
  [[noreturn]] void FailPastEnd(Location where) const;
  void Append(std::string* text, char c, Location where) const;

  // For the operator, only when a read fails: the number of the line that
  // holds byte `pos`, counting from 1; the file and `reason`; why the file
  // ended too soon.
  size_t LineAt(size_t pos) const;
  std::string Detail(std::string_view reason) const;
  std::string EndDetail() const;

  std::string bytes_;                   // the file up to its 0x1A byte
  std::deque<std::string> builtLines_;  // lines that are not as the file holds them
  std::string name_;
  std::string path_;
  bool endMarked_ = false;  // the file had a 0x1A byte
  size_t pos_ = 0;
  size_t nul_ = 0;  // a NUL byte's position, or the end; found again once passed
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_READER_H_
