#ifndef QUORL_UTIL_TEXT_READER_H_
#define QUORL_UTIL_TEXT_READER_H_

#include <cstddef>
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
class TextReader {
 public:
  // `name` and `path` tell the operator which file a failure is about: the
  // file as the system names it and where it lies on disk.
  explicit TextReader(std::string bytes, std::string name = {}, std::string path = {})
      : bytes_(std::move(bytes)), name_(std::move(name)), path_(std::move(path)) {}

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
  void Append(std::string* text, char c, Location where) const;
  // The number of the line that holds byte `pos`, counting from 1.
  size_t LineAt(size_t pos) const;
  // The detail of a failure: the file and `reason`.
  std::string Detail(std::string_view reason) const;
  std::string EndDetail() const;

  std::string bytes_;
  std::string name_;
  std::string path_;
  size_t pos_ = 0;
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_READER_H_
