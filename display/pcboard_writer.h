// The screen in PCBoard's @X codes (PCBoard, IcyBoard, Talisman).
#ifndef QUORL_DISPLAY_PCBOARD_WRITER_H_
#define QUORL_DISPLAY_PCBOARD_WRITER_H_

#include <cstdint>
#include <string>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "display/inert_text.h"
#include "util/byte_sink.h"

namespace quorl {

// Code page 437 text as InertText writes it and CR LF line ends. Every colour is @X and
// the background's and foreground's upper-case hex digits; a clear screen is
// @CLS@. These boards read @X00 as "save the colour" and @XFF as "restore
// it", so black on black is written @X80 (black on black still) and bright
// white on bright white @X7F. The bytes reach `out` as its buffer fills and at
// Finish.
class PcboardWriter final : public DisplayWriter {
 public:
  explicit PcboardWriter(ByteSink& out) : out_(out) {}

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    out_.Put(InertText(cp437, inert_, kinds));
  }
  void SetColour(Colour colour) override;
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override;
  void ClearScreen() override { out_.Put("@CLS@"); }
  void LineEnd() override { out_.Put("\r\n"); }
  void Finish() override { out_.HandOn(); }

 private:
  FormBuffer out_;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_PCBOARD_WRITER_H_
