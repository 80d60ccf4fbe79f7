// The screen in Synchronet's Ctrl-A codes (.msg, .asc in its text folders).
#ifndef QUORL_DISPLAY_CTRL_A_WRITER_H_
#define QUORL_DISPLAY_CTRL_A_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "display/inert_text.h"
#include "util/byte_sink.h"

namespace quorl {

// Code page 437 text as InertText writes it and CR LF line ends. Every colour is ^A N
// (normal: light grey on black), the foreground's letter, ^A H when it is
// bright, and the background's digit when it is not black, each code the
// byte 0x01 and a character; a clear screen is ^A L. Synchronet's bright
// backgrounds need a code of their own, so a background 8-F is written dark;
// the first time that happens `on_bright_background` is called. The bytes
// reach `out` as its buffer fills and at Finish.
class CtrlAWriter final : public DisplayWriter {
 public:
  explicit CtrlAWriter(ByteSink& out, std::function<void()> on_bright_background = {});

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    out_.Put(InertText(cp437, inert_, kinds));
  }
  void SetColour(Colour colour) override;
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override;
  void ClearScreen() override { out_.Put("\x01L"); }
  void LineEnd() override { out_.Put("\r\n"); }
  void Finish() override { out_.HandOn(); }

  bool brightBackgroundDropped() const { return brightBackgroundDropped_; }

 private:
  FormBuffer out_;
  std::function<void()> onBrightBackground_;
  bool brightBackgroundDropped_ = false;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_CTRL_A_WRITER_H_
