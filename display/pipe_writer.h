// The screen in pipe codes (Mystic, Renegade, WWIV, ENiGMA½).
#ifndef QUORL_DISPLAY_PIPE_WRITER_H_
#define QUORL_DISPLAY_PIPE_WRITER_H_

#include <functional>
#include <string>

#include "display/display_writer.h"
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
// `on_bright_background` is called.
class PipeWriter final : public DisplayWriter {
 public:
  PipeWriter(ByteSink& out, std::string clear_screen,
             std::function<void()> on_bright_background = {});

  void Text(std::string_view cp437) override;
  void SetColour(Colour colour) override;
  void ClearScreen() override;
  void LineEnd() override;

  bool brightBackgroundDropped() const { return brightBackgroundDropped_; }

 private:
  ByteSink& out_;
  std::string clearScreen_;
  std::function<void()> onBrightBackground_;
  bool brightBackgroundDropped_ = false;
  InertTextState inert_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_PIPE_WRITER_H_
