// The forms that write a screen's text as UTF-8 between ANSI SGR colours: the
// terminal's (terminal_writer.h) and the .utf8ans file's (utf8_writer.h).
#ifndef QUORL_DISPLAY_SGR_TEXT_WRITER_H_
#define QUORL_DISPLAY_SGR_TEXT_WRITER_H_

#include <cstdint>
#include <string_view>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "display/inert_text.h"
#include "display/sgr_lines.h"
#include "util/byte_sink.h"

namespace quorl {

// Every byte as the VGA font draws it, in UTF-8, with colours, clear screens
// and line ends as SgrLines writes them: `sgr` for a colour and `line_break`
// after each line's reset. With `inert`, the text is first written as
// InertText writes it (for a file that a board shows, which would read its
// own codes in it); without, every byte is shown, control bytes as their
// pictures. The bytes reach `out` as its buffer fills and at Finish.
class SgrTextWriter : public DisplayWriter {
 public:
  SgrTextWriter(ByteSink& out, SgrLines::SgrFunction sgr, std::string_view line_break, bool inert);

  void Text(std::string_view cp437) final { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) final;
  void SetColour(Colour colour) final { lines_.SetColour(colour); }
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) final;
  void ClearScreen() override { lines_.ClearScreen(); }
  void LineEnd() override { lines_.LineEnd(); }
  void Finish() override { lines_.Finish(); }

 private:
  FormBuffer buffer_;
  SgrLines lines_;
  bool inert_;
  InertTextState inertState_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_SGR_TEXT_WRITER_H_
