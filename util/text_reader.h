#ifndef QUORL_UTIL_TEXT_READER_H_
#define QUORL_UTIL_TEXT_READER_H_

#include <cstddef>
#include <string>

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
  explicit TextReader(std::string bytes);

  // True when no byte is left or the next byte is 0x1A.
  bool AtEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == '\x1A'; }

  // The next line; fails with "Input past end of file" at the end.
  std::string ReadLine();

  // The next number item: blanks skipped, then the bytes up to a blank, a
  // comma or a line end turned into a number. Fails with "Input past end of
  // file" when only blanks are left.
  Number ReadNumberItem();

 private:
  bool Next(char c) const { return !AtEnd() && bytes_[pos_] == c; }

  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_READER_H_
