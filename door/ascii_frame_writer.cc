#include "door/ascii_frame_writer.h"

namespace quorl {

char AsciiOfCp437(unsigned char c) {
  if (c < 0x80) return static_cast<char>(c);
  switch (c) {
    case 0xB3: case 0xBA: return '|';
    case 0xC4: case 0xCD: return '-';
    case 0xB4: case 0xBF: case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xD9:
    case 0xDA: case 0xC8: case 0xC9: case 0xBB: case 0xBC: case 0xCA: case 0xCB: case 0xCC:
    case 0xB9: case 0xCE:
      return '+';
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xB0: case 0xB1: case 0xB2:
      return '#';
    default:
      return '?';
  }
}

void AsciiFrameWriter::Text(std::string_view cp437) {
  // The caller's codes are made inert first, then the frame's characters
  // become ASCII ones (a | of the frame is no pipe code of a name).
  scratch_.assign(InertText(cp437, inert_));
  for (char& c : scratch_) c = AsciiOfCp437(static_cast<unsigned char>(c));
  out_.Append(scratch_);
}

}  // namespace quorl
