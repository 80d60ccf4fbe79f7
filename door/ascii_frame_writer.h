// The screen for a caller without graphics: the plain text form with every
// character beyond ASCII as an ASCII one, so that a terminal of any code page
// shows the frames (+, - and |), the bars (#) and "?" for the rest.
#ifndef QUORL_DOOR_ASCII_FRAME_WRITER_H_
#define QUORL_DOOR_ASCII_FRAME_WRITER_H_

#include <string>

#include "display/ascii_writer.h"

namespace quorl {

// The ASCII character shown for code page 437 byte `c`.
char AsciiOfCp437(unsigned char c);

class AsciiFrameWriter final : public DisplayWriter {
 public:
  explicit AsciiFrameWriter(ByteSink& out) : ascii_(out) {}
  void Text(std::string_view cp437) override;
  void SetColour(Colour) override {}
  void ClearScreen() override { ascii_.ClearScreen(); }
  void LineEnd() override { ascii_.LineEnd(); }
  void Finish() override { ascii_.Finish(); }

 private:
  AsciiWriter ascii_;
  std::string scratch_;
};

}  // namespace quorl

#endif  // QUORL_DOOR_ASCII_FRAME_WRITER_H_
