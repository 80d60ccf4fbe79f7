#ifndef QUORL_UTIL_TEXT_WRITER_H_
#define QUORL_UTIL_TEXT_WRITER_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "util/format_number.h"
#include "util/number.h"

namespace quorl {

// Pieces of a line besides plain text.
struct Spaces {
  int count;  // that many blanks; none when 0 or less
};
struct NumberText {
  Number value;  // the number's text form: " 5", "-1"
};

// Builds the bytes of a text file in memory, so that the file can be replaced
// whole in one step. Lines end with CR LF; no line is ever broken. A line is
// written as its pieces in order, straight into one buffer.
class TextWriter {
 public:
  // `expected_size` bytes are reserved at once; a longer file still fits.
  explicit TextWriter(size_t expected_size = 0) { buffer_.resize(expected_size); }

  // A line made of pieces: texts, Spaces and NumberText.
  template <typename... Pieces>
  void WriteLine(const Pieces&... pieces) {
    Write(pieces...);
    Put(std::string_view("\r\n"));
  }
  // Pieces of a line that EndLine or a later WriteLine ends.
  template <typename... Pieces>
  void Write(const Pieces&... pieces) {
    (Put(pieces), ...);
  }
  void EndLine() { Put(std::string_view("\r\n")); }

  // The number text and one blank: 5 gives " 5 ", -1 gives "-1 ".
  void WriteNumberItem(Number value) { Write(NumberText{value}, " "); }
  void WriteNumberItemLine(Number value) { WriteLine(NumberText{value}, " "); }

  const std::string& bytes() const {
    buffer_.resize(size_);
    return buffer_;
  }

 private:
  // Room for `count` more bytes at the end; they count as written.
  char* Extend(size_t count) {
    if (buffer_.size() - size_ < count) Grow(count);
    char* room = buffer_.data() + size_;
    size_ += count;
    return room;
  }
  void Grow(size_t count);
  void Put(std::string_view text) { std::memcpy(Extend(text.size()), text.data(), text.size()); }
  void Put(Spaces blanks) {
    // Most paddings are short: a fixed run of blanks is stored and only
    // `count` of them kept.
    static constexpr char kBlanks[kShortRun + 1] = "                                ";
    if (blanks.count <= 0) return;
    if (blanks.count > kShortRun) {
      std::memset(Extend(blanks.count), ' ', blanks.count);
      return;
    }
    std::memcpy(Extend(kShortRun), kBlanks, kShortRun);
    size_ -= kShortRun - blanks.count;
  }
  void Put(NumberText number) {
    char* room = Extend(kMaxNumberText);
    size_ -= kMaxNumberText - FormatNumberTo(number.value, room);
  }

  static constexpr int kShortRun = 32;
  // The bytes written are the first size_; the rest is room for more.
  mutable std::string buffer_;
  size_t size_ = 0;
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_WRITER_H_
