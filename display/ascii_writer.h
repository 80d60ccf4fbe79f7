// The screen as plain text (.asc), for callers without ANSI.
#ifndef QUORL_DISPLAY_ASCII_WRITER_H_
#define QUORL_DISPLAY_ASCII_WRITER_H_

#include <cstdint>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "display/inert_text.h"
#include "util/byte_sink.h"

namespace quorl {

// The characters alone, in code page 437 (as InertText writes them), and CR
// LF line ends: colours and clear screens are left out. The bytes reach
// `out` as its buffer fills and at Finish.
class AsciiWriter final : public DisplayWriter {
 public:
  explicit AsciiWriter(ByteSink& out) : out_(out) {}

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    out_.Put(InertText(cp437, inert_, kinds));
  }
  void SetColour(Colour) override {}
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override {
    SetColour(colour);
    TextOfKinds(cp437, kinds);
  }
  void ClearScreen() override {}
  void LineEnd() override { out_.Put("\r\n"); }
  void Finish() override { out_.HandOn(); }

 private:
  FormBuffer out_;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_ASCII_WRITER_H_
