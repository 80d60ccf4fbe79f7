/*
 * Puts a colour into the line buffer as four bytes, so white on red, 15 on 4, gives @X4F, with two
 * pairs written as other codes.
 */
#include "display/pcboard_writer.h"

#include <cassert>

namespace quorl {

void PcboardWriter::SetColour(Colour colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  assert(colour.background < 16 && colour.foreground < 16);
  if (colour == Colour{0, 0}) {
    out_.Put("@X80");
  } else if (colour == Colour{15, 15}) {
    out_.Put("@X7F");
  } else {
    const char code[] = {'@', 'X', kHex[colour.background], kHex[colour.foreground]};
    out_.Put(std::string_view(code, sizeof code));
  }
}

}  // namespace quorl
