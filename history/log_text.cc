#include "history/log_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "board/shown_text.h"
#include "display/cp437.h"

namespace quorl {
namespace {

// Every character of the VGA font by its code point, with its byte; a blank
// is 0x20, not 0x00.
struct Glyphs {
  std::array<std::pair<char32_t, unsigned char>, 255> byPoint;
  Glyphs() {
    size_t n = 0;
    for (int byte = 1; byte < 256; ++byte) {
      const std::string_view utf8 = Cp437Glyph(static_cast<unsigned char>(byte));
      byPoint[n++] = {Decode(utf8), static_cast<unsigned char>(byte)};
    }
    // Pairs sort by code point, then byte: ByteOf's binary search needs the order, and a glyph
    // drawn twice would yield its lowest byte.
    std::sort(byPoint.begin(), byPoint.end());
  }
  // Takes one whole sequence of one to three bytes: C3 BC gives 0x03 << 6 | 0x3C = 0xFC.
  static char32_t Decode(std::string_view utf8) {
    const auto b = [&](size_t i) { return static_cast<char32_t>(utf8[i] & 0x3F); };
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (utf8.size() == 1) return lead;
    if (utf8.size() == 2) return (static_cast<char32_t>(lead & 0x1F) << 6) | b(1);
    return (static_cast<char32_t>(lead & 0x0F) << 12) | (b(1) << 6) | b(2);
  }
  char ByteOf(char32_t point) const {
    auto at = std::lower_bound(byPoint.begin(), byPoint.end(), std::pair{point, 0},
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    return at != byPoint.end() && at->first == point ? static_cast<char>(at->second) : '?';
  }
};

const Glyphs& TheGlyphs() {
  static const Glyphs glyphs;
  return glyphs;
}

}  // namespace

std::string LogText(std::string_view cp437) {
  return Cp437GlyphsToUtf8(cp437);
}

void AppendLogText(std::string_view cp437, std::string& utf8) {
  AppendCp437Glyphs(cp437, utf8);
}

std::string BoardText(std::string_view utf8) {
  std::string cp437;
  cp437.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0x20 && lead < 0x7F) {
      cp437 += static_cast<char>(lead);
      ++i;
      continue;
    }
    // A stray continuation byte (0x80 to 0xBF) gets 0, so it fails below.
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    bool whole = length > 0 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    }
    if (!whole) {
      cp437 += '?';
      // Skips one byte only, so that text after a broken sequence survives: E2 41 becomes "?A".
      ++i;
      continue;
    }
    // Decode stops at three bytes, so a sequence of four is one "?".
    cp437 += length <= 3 ? TheGlyphs().ByteOf(Glyphs::Decode(utf8.substr(i, length))) : '?';
    i += length;
  }
  return cp437;
}

std::string ShownBoardText(std::string_view utf8) {
  std::string text = BoardText(utf8);
  ReplaceUnsafeBytes(text);
  return text;
}

std::string ShownLogText(std::string_view utf8) {
  bool plain = true;  // printable ASCII alone: the same text
  // Bytes from 0x80 up fail whether char is signed or not.
  for (char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
  return plain ? std::string(utf8) : LogText(BoardText(utf8));
}

}  // namespace quorl
