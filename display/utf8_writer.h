// The .ANS form with UTF-8 characters (ENiGMA's .utf8ans).
#ifndef QUORL_DISPLAY_UTF8_WRITER_H_
#define QUORL_DISPLAY_UTF8_WRITER_H_

#include <string>

#include "display/display_writer.h"
#include "display/inert_text.h"
#include "display/sgr_lines.h"
#include "util/byte_sink.h"

namespace quorl {

// The colour sequences, clear screens and CR LF line ends of the .ANS file
// (ans_file_writer.h), the text as InertText writes it, every byte as the VGA
// font draws it in UTF-8, and no 0x1A mark or SAUCE record.
class Utf8Writer final : public DisplayWriter {
 public:
  explicit Utf8Writer(ByteSink& out);

  void Text(std::string_view cp437) override;
  void SetColour(Colour colour) override { lines_.SetColour(colour); }
  void ClearScreen() override { lines_.ClearScreen(); }
  void LineEnd() override { lines_.LineEnd(); }
  void Finish() override { lines_.Finish(); }

 private:
  ByteSink& out_;
  SgrLines lines_;
  std::string utf8_;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_UTF8_WRITER_H_
