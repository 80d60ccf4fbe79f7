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
  // ^A N, the foreground, ^A H and the background: at most 8 bytes.
  char* code = out_.Room(8);
  code[0] = '\x01', code[1] = 'N', code[2] = '\x01';
  code[3] = kForegroundLetter[colour.foreground % 8];
  char* end = code + 4;
  if (colour.foreground >= 8) *end++ = '\x01', *end++ = 'H';
  if (colour.background % 8 != 0) *end++ = '\x01', *end++ = kBackgroundDigit[colour.background % 8];
  out_.Written(end);
  if (colour.background >= 8 && !brightBackgroundDropped_) {
    brightBackgroundDropped_ = true;
    if (onBrightBackground_) onBrightBackground_();
  }
}

void CtrlAWriter::ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
  SetColour(colour);
  TextOfKinds(cp437, kinds);
}

}  // namespace quorl
