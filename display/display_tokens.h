// Display tokens as pieces of a line, so that one rendering of a screen can
// go either through a DisplayWriter (any form) or straight into the board's
// own codes (board_code_writer.h) at the speed of plain text.
#ifndef QUORL_DISPLAY_DISPLAY_TOKENS_H_
#define QUORL_DISPLAY_DISPLAY_TOKENS_H_

#include <string_view>

#include "display/display_writer.h"
#include "util/format_number.h"
#include "util/text_writer.h"

namespace quorl {

// The tokens besides text and colours.
struct ClearScreenToken {};
inline constexpr ClearScreenToken kClearScreen;
struct LineEndToken {};
inline constexpr LineEndToken kLineEnd;
// Bytes only the board's terminal software acts on (DisplayWriter::Hidden).
struct HiddenBytes {
  std::string_view bytes;
};

// Hands each piece to `writer` as its token: texts, Spaces, NumberText and
// NumberItem as text, Colour, kClearScreen, kLineEnd and HiddenBytes as
// themselves.
inline void PutToken(DisplayWriter& writer, std::string_view text) {
  if (!text.empty()) writer.Text(text);
}
inline void PutToken(DisplayWriter& writer, Spaces blanks) {
  // Most paddings are shorter than a screen's width: their blanks are a view
  // into a row of them.
  static constexpr std::string_view kRow =
      "                                                                                ";
  if (blanks.count <= 0) return;
  const auto count = static_cast<size_t>(blanks.count);
  if (count <= kRow.size()) {
    writer.Text(kRow.substr(0, count));
  } else {
    writer.Text(std::string(count, ' '));
  }
}
inline void PutToken(DisplayWriter& writer, NumberText number) {
  char text[kMaxNumberText];
  writer.Text(std::string_view(text, FormatNumberTo(number.value, text)));
}
inline void PutToken(DisplayWriter& writer, NumberItem item) {
  char text[kMaxNumberText + 1];
  size_t length = FormatNumberTo(item.value, text);
  text[length] = ' ';
  writer.Text(std::string_view(text, length + 1));
}
inline void PutToken(DisplayWriter& writer, Colour colour) { writer.SetColour(colour); }
inline void PutToken(DisplayWriter& writer, ClearScreenToken) { writer.ClearScreen(); }
inline void PutToken(DisplayWriter& writer, LineEndToken) { writer.LineEnd(); }
inline void PutToken(DisplayWriter& writer, HiddenBytes hidden) { writer.Hidden(hidden.bytes); }

// A screen renderer's output through any DisplayWriter.
class TokenOutput {
 public:
  explicit TokenOutput(DisplayWriter& writer) : writer_(writer) {}
  template <typename... Pieces>
  void Put(const Pieces&... pieces) {
    (PutToken(writer_, pieces), ...);
  }
  void Finish() { writer_.Finish(); }

 private:
  DisplayWriter& writer_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_DISPLAY_TOKENS_H_
