/*
 * Turns CP437 bytes into UTF-8 in two ways that differ only for 0x00-0x1F and 0x7F: Cp437ToUtf8
 * passes them through, Cp437GlyphsToUtf8 shows them as pictures. Both take 0x80-0xFF from one
 * table, which the first Cp437ToUtf8 call builds through iconv.
 */
#include "viewer/cp437.h"

#include <iconv.h>

#include <array>

namespace quorlview {
namespace {

using Table = std::array<std::string, 128>;

// UTF-8 for the bytes 0x80-0xFF, asked of iconv once.
Table MakeUpperHalf() {
  Table table;
  // Stays wherever iconv fails, for one byte or for the whole table when the conversion can't be
  // opened.
  table.fill("\xEF\xBF\xBD");  // U+FFFD
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    char in = static_cast<char>(0x80 + i);
    char out[8];
    char* in_ptr = &in;
    std::size_t in_left = 1;
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) {
      table[i].assign(out, out_ptr);
    }
    // Back to the initial state, so that no byte's conversion depends on the one before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return table;
}

// The VGA font's pictures for 0x00-0x1F.
constexpr std::string_view kControlGlyphs[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};
constexpr std::string_view kDeleteGlyph = "⌂";

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  static const Table upper_half = MakeUpperHalf();
  std::string utf8;
  utf8.reserve(cp437.size());
  for (char c : cp437) {
    // Where char is signed, 0x80 is -128 and would pass for ASCII without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.append(upper_half[byte - 0x80]);
    }
  }
  return utf8;
}

std::string Cp437GlyphsToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      utf8.append(kControlGlyphs[byte]);
    } else if (byte == 0x7F) {
      utf8.append(kDeleteGlyph);
    } else {
      utf8.append(Cp437ToUtf8(std::string_view(&c, 1)));
    }
  }
  return utf8;
}

}  // namespace quorlview
