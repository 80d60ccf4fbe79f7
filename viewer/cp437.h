// Code page 437, the character set of the board's screens, for terminals
// that speak UTF-8.
#ifndef QUORL_VIEWER_CP437_H_
#define QUORL_VIEWER_CP437_H_

#include <string>
#include <string_view>

namespace quorlview {

// Bytes below 0x80 are ASCII and stay as they are; every byte above is
// converted (0xB3 to "│", 0x81 to "ü", ...). A byte the system's converter
// cannot map becomes U+FFFD.
std::string Cp437ToUtf8(std::string_view cp437);

// The same, but every byte as the VGA font draws it: the control bytes
// 0x00-0x1F and 0x7F become their pictures ("☺", "♥", "→", "⌂", ...; 0x00 a
// blank), so nothing a terminal or a page would act on is left.
std::string Cp437GlyphsToUtf8(std::string_view cp437);

}  // namespace quorlview

#endif  // QUORL_VIEWER_CP437_H_
