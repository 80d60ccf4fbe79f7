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
    // Built in place: bytes stored one by one and then copied as a word
    // cost the processor a stall each time.
    char* code = out_.Room(4);
    code[0] = '@';
    code[1] = 'X';
    code[2] = kHex[colour.background];
    code[3] = kHex[colour.foreground];
    out_.Written(code + 4);
  }
}

void PcboardWriter::ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
  SetColour(colour);
  TextOfKinds(cp437, kinds);
}

}  // namespace quorl
