// The screen in pipe codes (Mystic, Renegade, WWIV, ENiGMA½).
#ifndef QUORL_DISPLAY_PIPE_WRITER_H_
#define QUORL_DISPLAY_PIPE_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "display/inert_text.h"
#include "util/byte_sink.h"

namespace quorl {

// The pipe code of a foreground (|00-|15) or a background (|16-|23), by the
// PC palette's colour numbers.
std::string PipeCode(int number);

// Code page 437 text as InertText writes it (every | as !) and CR LF line
// ends. Every colour is the foreground's code |00-|15 and then the
// background's |16-|23; a clear screen is `clear_screen` (ESC[2J ESC[H, a
// form feed, or Mystic's |CL). Pipe codes have no bright backgrounds: a
// background 8-F is written dark, and the first time that happens
// `on_bright_background` is called. The bytes reach `out` as its buffer fills
// and at Finish.
class PipeWriter final : public DisplayWriter {
 public:
  PipeWriter(ByteSink& out, std::string clear_screen,
             std::function<void()> on_bright_background = {});

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    out_.Put(InertText(cp437, inert_, kinds));
  }
  void SetColour(Colour colour) override;
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override;
  void ClearScreen() override { out_.Put(clearScreen_); }
  void LineEnd() override { out_.Put("\r\n"); }
  void Finish() override { out_.HandOn(); }

  bool brightBackgroundDropped() const { return brightBackgroundDropped_; }

 private:
  FormBuffer out_;
  std::string clearScreen_;
  std::function<void()> onBrightBackground_;
  bool brightBackgroundDropped_ = false;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_PIPE_WRITER_H_
