// The screen for a caller without graphics: the characters alone, as
// InertText writes them (display/inert_text.h), every one beyond ASCII as an
// ASCII one, so that a terminal of any code page shows the frames (+, - and
// |), the bars (#) and "?" for the rest; CR LF line ends, no colours, and a
// new line for a clear screen (a screen is its 24 rows).
#ifndef QUORL_DOOR_ASCII_FRAME_WRITER_H_
#define QUORL_DOOR_ASCII_FRAME_WRITER_H_

#include <string>

#include "display/display_writer.h"
#include "display/inert_text.h"
#include "util/byte_sink.h"

namespace quorl {

// The ASCII character shown for code page 437 byte `c`.
char AsciiOfCp437(unsigned char c);

class AsciiFrameWriter final : public DisplayWriter {
 public:
  explicit AsciiFrameWriter(ByteSink& out) : out_(out) {}
  void Text(std::string_view cp437) override;
  void SetColour(Colour) override {}
  void ClearScreen() override { out_.Append("\r\n"); }
  void LineEnd() override { out_.Append("\r\n"); }

 private:
  ByteSink& out_;
  InertTextState inert_;
  std::string scratch_;
};

}  // namespace quorl

#endif  // QUORL_DOOR_ASCII_FRAME_WRITER_H_
