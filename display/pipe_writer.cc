#include "display/pipe_writer.h"

#include <cassert>
#include <utility>

#include "display/inert_text.h"

namespace quorl {

std::string PipeCode(int number) {
  assert(number >= 0 && number < 24);
  return {'|', static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

PipeWriter::PipeWriter(ByteSink& out, std::string clear_screen,
                       std::function<void()> on_bright_background)
    : out_(out),
      clearScreen_(std::move(clear_screen)),
      onBrightBackground_(std::move(on_bright_background)) {}

void PipeWriter::SetColour(Colour colour) {
  assert(colour.background < 16 && colour.foreground < 16);
  const int background = 16 + colour.background % 8;
  // Built in place: bytes stored one by one and then copied as a word cost
  // the processor a stall each time.
  char* codes = out_.Room(6);
  codes[0] = '|';
  codes[1] = static_cast<char>('0' + colour.foreground / 10);
  codes[2] = static_cast<char>('0' + colour.foreground % 10);
  codes[3] = '|';
  codes[4] = static_cast<char>('0' + background / 10);
  codes[5] = static_cast<char>('0' + background % 10);
  out_.Written(codes + 6);
  if (colour.background >= 8 && !brightBackgroundDropped_) {
    brightBackgroundDropped_ = true;
    if (onBrightBackground_) onBrightBackground_();
  }
}

void PipeWriter::ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
  SetColour(colour);
  TextOfKinds(cp437, kinds);
}

}  // namespace quorl
