// Code page 437, the character set of the board's screens, as the VGA font
// draws it, for terminals and pages that speak UTF-8.
#ifndef QUORL_DISPLAY_CP437_H_
#define QUORL_DISPLAY_CP437_H_

#include <string>
#include <string_view>

namespace quorl {

// The UTF-8 of the character the VGA font draws for a byte: ASCII for 0x20
// to 0x7E, the box characters, letters and signs of the upper half (0xB3
// "│", 0x81 "ü", 0xFF a no-break space), and the pictures the font has for
// the control bytes 0x01-0x1F and 0x7F ("☺", "♥", "→", "←", "⌂", ...; 0x00 is
// a blank). So no byte of a screen becomes an instruction to a terminal.
std::string_view Cp437Glyph(unsigned char byte);

// Each byte of `cp437` as its glyph, appended to `utf8`.
void AppendCp437Glyphs(std::string_view cp437, std::string& utf8);
std::string Cp437GlyphsToUtf8(std::string_view cp437);

}  // namespace quorl

#endif  // QUORL_DISPLAY_CP437_H_
