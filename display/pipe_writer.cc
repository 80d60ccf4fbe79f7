/*
 * Writes colours as two-digit pipe codes. SetColour puts the foreground's code and then the
 * background's into the line buffer, and the first bright background also sets a flag and calls
 * the callback.
 */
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
  // The remainder drops the bright bit: background 12 gives 16 + 4, so |20, the same code as
  // background 4.
  const int background = 16 + colour.background % 8;
  const char codes[6] = {'|',
                         static_cast<char>('0' + colour.foreground / 10),
                         static_cast<char>('0' + colour.foreground % 10),
                         '|',
                         static_cast<char>('0' + background / 10),
                         static_cast<char>('0' + background % 10)};
  out_.Put(std::string_view(codes, sizeof codes));
  if (colour.background >= 8 && !brightBackgroundDropped_) {
    brightBackgroundDropped_ = true;
    // The callback may be left out, and calling an empty std::function would throw.
    if (onBrightBackground_) onBrightBackground_();
  }
}

}  // namespace quorl
