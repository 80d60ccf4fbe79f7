// The board's own display codes: "@BF@" for a colour (background and
// foreground as upper-case hex digits), "@CLS@" for a clear screen, CR LF
// line ends, code page 437 text as it is. DOORS.BBS and DOORS.RIP are
// written in them.
#ifndef QUORL_DISPLAY_BOARD_CODE_WRITER_H_
#define QUORL_DISPLAY_BOARD_CODE_WRITER_H_

#include <cassert>
#include <string_view>

#include "display/display_tokens.h"
#include "display/display_writer.h"
#include "util/text_writer.h"

namespace quorl {

inline constexpr std::string_view kBoardClearScreen = "@CLS@";

// The board codes of the tokens as text-writer pieces (see PieceBytes).
inline size_t PieceBytes(Colour) {
  return 4;
}
[[gnu::always_inline]] inline char* PutPiece(char* out, Colour colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  assert(colour.background < 16 && colour.foreground < 16);
  out[0] = '@';
  out[1] = kHex[colour.background];
  out[2] = kHex[colour.foreground];
  out[3] = '@';
  return out + 4;
}
inline size_t PieceBytes(ClearScreenToken) {
  return kBoardClearScreen.size();
}
[[gnu::always_inline]] inline char* PutPiece(char* out, ClearScreenToken) {
  return PutPiece(out, kBoardClearScreen);
}
inline size_t PieceBytes(LineEndToken) {
  return 2;
}
[[gnu::always_inline]] inline char* PutPiece(char* out, LineEndToken) {
  return PutPiece(out, std::string_view("\r\n"));
}
inline size_t PieceBytes(HiddenBytes hidden) {
  return hidden.bytes.size();
}
[[gnu::always_inline]] inline char* PutPiece(char* out, HiddenBytes hidden) {
  return PutPiece(out, hidden.bytes);
}

// A screen renderer's output straight into board codes: each Put writes its
// pieces with one reservation of room, as plain text is written.
class BoardCodeOutput {
 public:
  explicit BoardCodeOutput(TextWriter& file) : file_(file) {}
  template <typename... Pieces>
  [[gnu::always_inline]] void Put(const Pieces&... pieces) {
    file_.Write(pieces...);
  }
  void Finish() {}

 private:
  TextWriter& file_;
};

// The same codes as a DisplayWriter, for any token stream (a parsed file).
class BoardCodeWriter final : public DisplayWriter {
 public:
  explicit BoardCodeWriter(TextWriter& file) : file_(file) {}
  void Text(std::string_view cp437) override { file_.Write(cp437); }
  void SetColour(Colour colour) override { file_.Write(colour); }
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override {
    SetColour(colour);
    TextOfKinds(cp437, kinds);
  }
  void ClearScreen() override { file_.Write(kClearScreen); }
  void LineEnd() override { file_.Write(kLineEnd); }
  void Hidden(std::string_view bytes) override { file_.Write(bytes); }

 private:
  TextWriter& file_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_BOARD_CODE_WRITER_H_
