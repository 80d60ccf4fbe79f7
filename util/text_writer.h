#ifndef QUORL_UTIL_TEXT_WRITER_H_
#define QUORL_UTIL_TEXT_WRITER_H_

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"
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

// How a piece is written: PieceBytes(piece) is the most bytes it can take and
// PutPiece(out, piece) writes it at `out` (which has that much room) and
// returns the end of what it wrote. These are the text pieces; other kinds of
// piece (the display codes of a form) bring their own pair, found by
// argument-dependent lookup.
template <typename Text>
[[gnu::always_inline]] inline size_t PieceBytes(const Text& text) {
  return std::string_view(text).size();
}
// Copies `n` bytes. Most texts of a line are short (a name, a date): they are
// copied inline with two fixed-size moves that may overlap, within the
// source and the target both, rather than with a call. An empty text may
// have no bytes at all to copy from.
[[gnu::always_inline]] inline char* CopyBytes(char* out, const char* from, size_t n) {
  if (n > 32) {
    std::memcpy(out, from, n);
  } else if (n >= 16) {
    char head[16], tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + n - 16, 16);
    std::memcpy(out, head, 16);
    std::memcpy(out + n - 16, tail, 16);
  } else if (n >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else if (n > 0) {
    out[0] = from[0];
    out[n / 2] = from[n / 2];
    out[n - 1] = from[n - 1];
  }
  return out + n;
}

template <typename Text>
[[gnu::always_inline]] inline char* PutPiece(char* out, const Text& text) {
  const std::string_view view(text);
  return CopyBytes(out, view.data(), view.size());
}

namespace text_piece {
// Most paddings are short: a fixed run of blanks is copied and only as many
// as needed are kept.
inline constexpr int kShortRun = 32;
inline constexpr char kBlanks[kShortRun + 1] = "                                ";
}  // namespace text_piece

[[gnu::always_inline]] inline size_t PieceBytes(Spaces blanks) {
  return static_cast<size_t>(std::max(blanks.count, text_piece::kShortRun));
}
[[gnu::always_inline]] inline char* PutPiece(char* out, Spaces blanks) {
  if (blanks.count <= 0) return out;
  if (blanks.count > text_piece::kShortRun) {
    std::memset(out, ' ', static_cast<size_t>(blanks.count));
  } else {
    std::memcpy(out, text_piece::kBlanks, text_piece::kShortRun);
  }
  return out + blanks.count;
}
inline size_t PieceBytes(NumberText) { return kMaxNumberText; }
[[gnu::always_inline]] inline char* PutPiece(char* out, NumberText number) {
  return out + FormatNumberTo(number.value, out);
}
inline size_t PieceBytes(NumberItem) { return kMaxNumberText + 1; }
[[gnu::always_inline]] inline char* PutPiece(char* out, NumberItem item) {
  out = PutPiece(out, NumberText{item.value});
  *out = ' ';
  return out + 1;
}

// Writes the bytes of a text file, as pieces, through one buffer. Lines end
// with CR LF; no line is ever broken.
//
// In memory (the first constructor) the buffer grows to hold the whole file,
// which bytes() then shows. Streaming to a file (the second), the buffer
// keeps a fixed size and its whole blocks are handed to the file whenever the
// next write would not fit, so no file is ever held whole; Flush() hands
// over the rest.
//
// The writing functions are always inlined, however many pieces a line has:
// each piece's length is then known where it is written, and a constant
// piece is copied with a few fixed-size moves rather than a call.
class TextWriter {
 public:
  // A streaming writer hands its file blocks of this size (the last write
  // aside), and its buffer holds one and room for a line past it.
  static constexpr size_t kFileBlock = 64 * 1024;
  static constexpr size_t kStreamBuffer = kFileBlock + 8 * 1024;

  // `expected_size` bytes are reserved at once; a longer file still fits.
  explicit TextWriter(size_t expected_size = 0) { Grow(expected_size); }
  explicit TextWriter(WritableFile& file) : file_(&file) { Grow(kStreamBuffer); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // A line made of pieces.
  template <typename... Pieces>
  [[gnu::always_inline]] void WriteLine(const Pieces&... pieces) {
    Write(pieces..., kLineEnd);
  }
  // Pieces of a line that a later WriteLine ends. Room is made once for all
  // of them.
  template <typename... Pieces>
  [[gnu::always_inline]] void Write(const Pieces&... pieces) {
    char* out = Room((PieceBytes(pieces) + ...));
    ((out = PutPiece(out, pieces)), ...);
    Written(out);
  }
  // Lines of one piece each: WriteLines(a, b) writes the same as
  // WriteLine(a) and then WriteLine(b).
  template <typename... Lines>
  [[gnu::always_inline]] void WriteLines(const Lines&... lines) {
    char* out = Room(((PieceBytes(lines) + kLineEnd.size()) + ...));
    ((out = PutPiece(PutPiece(out, lines), kLineEnd)), ...);
    Written(out);
  }

  // The number text and one blank: 5 gives " 5 ", -1 gives "-1 ".
  void WriteNumberItem(Number value) { Write(NumberItem{value}); }
  void WriteNumberItemLine(Number value) { WriteLine(NumberItem{value}); }

  // An in-memory writer's bytes, valid until the next write.
  std::string_view bytes() const {
    assert(file_ == nullptr);
    return {buffer_.get(), size_};
  }

  // A streaming writer hands what its buffer holds to the file. Returns 0, or
  // the errno value of the first write that failed (after which nothing more
  // is written).
  int Flush();

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // Where `most` more bytes can be written, room made for them.
  [[gnu::always_inline]] char* Room(size_t most) {
    if (capacity_ - size_ < most) MakeRoom(most);
    return buffer_.get() + size_;
  }
  // Ends a write whose bytes end at `end`, never past the room made.
  void Written(const char* end) {
    size_ = static_cast<size_t>(end - buffer_.get());
    assert(size_ <= capacity_);
  }
  // Makes room for `count` more bytes: hands the buffer to the file when
  // streaming, grows it otherwise (or for a piece larger than the buffer).
  void MakeRoom(size_t count);
  void Grow(size_t count);

  // The bytes written are the first size_ of capacity_; the rest is room for
  // more, never filled in before it is written.
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  WritableFile* file_ = nullptr;  // streaming to it, when set
  size_t handed_ = 0;             // the bytes handed to the file so far
  int error_ = 0;                 // the first failed write to the file
};

}  // namespace quorl

#endif  // QUORL_UTIL_TEXT_WRITER_H_
