#ifndef QUORL_UTIL_TEXT_WRITER_H_
#define QUORL_UTIL_TEXT_WRITER_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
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
struct NumberItem {
  Number value;  // the number text and one blank, as a number item is written: " 5 ", "-1 "
};

// Builds the bytes of a text file in memory, so that the file can be replaced
// whole in one step. Lines end with CR LF; no line is ever broken. A line is
// written as its pieces in order, straight into one buffer.
//
// The writing functions are always inlined, however many pieces a line has:
// each piece's length is then known where it is written, and a constant
// piece is copied with a few fixed-size moves rather than a call.
class TextWriter {
 public:
  // `expected_size` bytes are reserved at once; a longer file still fits.
  explicit TextWriter(size_t expected_size = 0) { Grow(expected_size); }

  // A line made of pieces: texts, Spaces, NumberText and NumberItem.
  template <typename... Pieces>
  [[gnu::always_inline]] void WriteLine(const Pieces&... pieces) {
    Write(pieces..., kLineEnd);
  }
  // Pieces of a line that a later WriteLine ends. Room is made once for all
  // of them.
  template <typename... Pieces>
  [[gnu::always_inline]] void Write(const Pieces&... pieces) {
    char* out = Room((MostBytes(pieces) + ...));
    ((out = Copy(out, pieces)), ...);
    Written(out);
  }
  // Lines of one piece each: WriteLines(a, b) writes the same as
  // WriteLine(a) and then WriteLine(b).
  template <typename... Lines>
  [[gnu::always_inline]] void WriteLines(const Lines&... lines) {
    char* out = Room(((MostBytes(lines) + kLineEnd.size()) + ...));
    ((out = Copy(Copy(out, lines), kLineEnd)), ...);
    Written(out);
  }

  // The number text and one blank: 5 gives " 5 ", -1 gives "-1 ".
  void WriteNumberItem(Number value) { Write(NumberItem{value}); }
  void WriteNumberItemLine(Number value) { WriteLine(NumberItem{value}); }

  // The file's bytes, valid until the next write.
  std::string_view bytes() const { return {buffer_.get(), size_}; }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";
  // Most paddings are short: a fixed run of blanks is copied and only as many
  // as needed are kept.
  static constexpr int kShortRun = 32;
  static constexpr char kBlanks[kShortRun + 1] = "                                ";

  // The most bytes a piece can take.
  template <typename Text>
  [[gnu::always_inline]] static size_t MostBytes(const Text& text) {
    return std::string_view(text).size();
  }
  [[gnu::always_inline]] static size_t MostBytes(Spaces blanks) {
    return std::max(blanks.count, kShortRun);
  }
  static size_t MostBytes(NumberText) { return kMaxNumberText; }
  static size_t MostBytes(NumberItem) { return kMaxNumberText + 1; }

  // Each writes a piece at `out` and returns the end of what it wrote.
  template <typename Text>
  [[gnu::always_inline]] static char* Copy(char* out, const Text& text) {
    const std::string_view view(text);
    // An empty view may have no bytes at all to copy from.
    if (!view.empty()) std::memcpy(out, view.data(), view.size());
    return out + view.size();
  }
  [[gnu::always_inline]] static char* Copy(char* out, Spaces blanks) {
    if (blanks.count <= 0) return out;
    if (blanks.count > kShortRun) {
      std::memset(out, ' ', blanks.count);
    } else {
      std::memcpy(out, kBlanks, kShortRun);
    }
    return out + blanks.count;
  }
  [[gnu::always_inline]] static char* Copy(char* out, NumberText number) {
    return out + FormatNumberTo(number.value, out);
  }
  [[gnu::always_inline]] static char* Copy(char* out, NumberItem item) {
    out = Copy(out, NumberText{item.value});
    *out = ' ';
    return out + 1;
  }

  // Where `most` more bytes can be written, room made for them.
  [[gnu::always_inline]] char* Room(size_t most) {
    if (capacity_ - size_ < most) Grow(most);
    return buffer_.get() + size_;
  }
  // Ends a write whose bytes end at `end`.
  void Written(const char* end) { size_ = static_cast<size_t>(end - buffer_.get()); }
  // Makes room for `count` more bytes.
  void Grow(size_t count);

  // The bytes written are the first size_ of capacity_; the rest is room for
  // more, never filled in before it is written.
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_WRITER_H_
