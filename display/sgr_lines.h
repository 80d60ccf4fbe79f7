// What the terminal and .ANS forms share: colours as ANSI SGR sequences,
// @CLS@ as "clear screen, cursor home", and a reset at the end of every line,
// so that each line stands on its own.
#ifndef QUORL_DISPLAY_SGR_LINES_H_
#define QUORL_DISPLAY_SGR_LINES_H_

#include <optional>
#include <string>
#include <string_view>

#include "display/display_writer.h"
#include "util/byte_sink.h"

namespace quorl {

// The PC palette orders red and blue the other way round from ANSI.
inline constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class SgrLines {
 public:
  // `sgr` appends the sequence that sets a colour, from a reset.
  using SgrFunction = void (*)(Colour colour, std::string& out);

  SgrLines(ByteSink& out, SgrFunction sgr, std::string_view line_break);

  void SetColour(Colour colour) { colour_ = colour; }
  // Before a text's bytes: the colour in force, unless the line shows it already.
  void BeforeText();
  void ClearScreen();
  void LineEnd();
  // The end of the file: a last line without a line end is reset too.
  void Finish();

  // True while the line has text or a clear screen.
  bool lineStarted() const { return lineStarted_; }

 private:
  ByteSink& out_;
  SgrFunction sgr_;
  std::string lineEnd_;           // the reset and the line break
  std::optional<Colour> colour_;  // in force; none until a code sets one
  std::optional<Colour> shown_;   // what the line shows after its reset
  bool lineStarted_ = false;
  std::string scratch_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_SGR_LINES_H_
