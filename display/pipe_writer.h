// The screen in pipe codes (Mystic, Renegade, WWIV, ENiGMA½).
#ifndef QUORL_DISPLAY_PIPE_WRITER_H_
#define QUORL_DISPLAY_PIPE_WRITER_H_

#include <functional>
#include <string>

#include "display/display_writer.h"
#include "util/byte_sink.h"

namespace quorl {

// The pipe code of a foreground (|00-|15) or a background (|16-|23), by the
// PC palette's colour numbers.
std::string PipeCode(int number);

// Code page 437 text and CR LF line ends. Every colour is the foreground's
// code |00-|15 and then the background's |16-|23; a clear screen is
// `clear_screen` (a form feed, or Mystic's |CL). A | in the text that two
// digits follow would read as a code, so it is written as !. Pipe codes have
// no bright backgrounds: a background 8-F is written dark, and the first
// time that happens `on_bright_background` is called.
//
// A text that ends in a | or a | and a digit is held back until the next
// token shows what follows it.
class PipeWriter final : public DisplayWriter {
 public:
  PipeWriter(ByteSink& out, std::string clear_screen,
             std::function<void()> on_bright_background = {});

  void Text(std::string_view cp437) override;
  void SetColour(Colour colour) override;
  void ClearScreen() override;
  void LineEnd() override;
  void Finish() override { WriteHeld(); }

  bool brightBackgroundDropped() const { return brightBackgroundDropped_; }

 private:
  void WriteHeld();

  ByteSink& out_;
  std::string clearScreen_;
  std::function<void()> onBrightBackground_;
  bool brightBackgroundDropped_ = false;
  std::string held_;  // the end of the last text, not yet written
  std::string text_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_PIPE_WRITER_H_
