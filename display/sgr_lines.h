// What the terminal and .ANS forms share: colours as ANSI SGR sequences,
// @CLS@ as "clear screen, cursor home", and a reset at the end of every line,
// so that each line stands on its own.
#ifndef QUORL_DISPLAY_SGR_LINES_H_
#define QUORL_DISPLAY_SGR_LINES_H_

#include <optional>
#include <string_view>

#include "display/display_writer.h"
#include "display/form_buffer.h"

namespace quorl {

// The PC palette orders red and blue the other way round from ANSI.
inline constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The most bytes a colour's sequence takes.
inline constexpr std::size_t kMaxSgr = 16;

class SgrLines {
 public:
  // `sgr` writes the sequence that sets a colour, from a reset, at `out`
  // (which has kMaxSgr bytes of room) and returns its end.
  using SgrFunction = char* (*)(Colour colour, char* out);

  // `line_break` is at most 2 bytes.
  SgrLines(FormBuffer& out, SgrFunction sgr, std::string_view line_break);

  void SetColour(Colour colour) { colour_ = colour; }
  // Before a text's bytes: the colour in force, unless the line shows it already.
  void BeforeText() {
    lineStarted_ = true;
    if (colour_ != shown_) ShowColour();
  }
  void ClearScreen();
  // The line's end.
  void LineEnd();
  // The end of the file: a last line without a line end is reset too.
  void Finish();

  // True while the line has text or a clear screen.
  bool lineStarted() const { return lineStarted_; }

 private:
  void ShowColour();

  FormBuffer& out_;
  SgrFunction sgr_;
  char lineEnd_[8];  // the reset and the line break
  std::size_t lineEndSize_;
  std::optional<Colour> colour_;  // in force; none until a code sets one
  std::optional<Colour> shown_;   // what the line shows after its reset
  bool lineStarted_ = false;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_SGR_LINES_H_
