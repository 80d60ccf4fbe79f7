#include "display/ctrl_a_writer.h"

#include <cassert>
#include <utility>

namespace quorl {
namespace {

// By the PC palette's colour number, 0-7.
constexpr char kForegroundLetter[8] = {'K', 'B', 'G', 'C', 'R', 'M', 'Y', 'W'};
// Synchronet numbers backgrounds in the ANSI order; black is ^A N's own.
constexpr char kBackgroundDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

CtrlAWriter::CtrlAWriter(ByteSink& out, std::function<void()> on_bright_background)
    : out_(out), onBrightBackground_(std::move(on_bright_background)) {}

void CtrlAWriter::SetColour(Colour colour) {
  assert(colour.background < 16 && colour.foreground < 16);
  code_ = "\x01N\x01";
  code_ += kForegroundLetter[colour.foreground % 8];
  if (colour.foreground >= 8) code_ += "\x01H";
  if (colour.background % 8 != 0) {
    code_ += '\x01';
    code_ += kBackgroundDigit[colour.background % 8];
  }
  out_.Append(code_);
  if (colour.background >= 8 && !brightBackgroundDropped_) {
    brightBackgroundDropped_ = true;
    if (onBrightBackground_) onBrightBackground_();
  }
}

}  // namespace quorl
