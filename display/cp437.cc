#include "display/cp437.h"

namespace quorl {

std::string_view Cp437Glyph(unsigned char byte) {
  return cp437::Glyph(byte);
}

void AppendCp437Glyphs(std::string_view cp437, std::string& utf8) {
  const std::size_t size = utf8.size();
  utf8.resize(size + Cp437GlyphsRoom(cp437.size()));
  utf8.resize(static_cast<std::size_t>(PutCp437Glyphs(utf8.data() + size, cp437) - utf8.data()));
}

std::string Cp437GlyphsToUtf8(std::string_view cp437) {
  std::string utf8;
  AppendCp437Glyphs(cp437, utf8);
  return utf8;
}

unsigned char Cp437Capital(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 'a' + 'A');
  for (const auto& [small, capital] : kCp437CasePairs) {
    if (byte == small) return capital;
  }
  return byte;
}

namespace {

// For each byte after a lead byte 0xC3 (U+00C0 to U+00FF): the byte of its
// capital's UTF-8 after the same lead, or itself.
constexpr std::array<unsigned char, 64> kCapitalAfterC3 = [] {
  std::array<unsigned char, 64> table{};
  for (int i = 0; i < 64; ++i) table[i] = static_cast<unsigned char>(0x80 + i);
  for (const auto& [small, capital] : kCp437CasePairs) {
    const std::string_view from = cp437::Glyph(small), to = cp437::Glyph(capital);
    // Every pair is two bytes of UTF-8 after 0xC3 (checked at compile time).
    if (from.size() != 2 || to.size() != 2 || from[0] != '\xC3' || to[0] != '\xC3') throw 0;
    table[static_cast<unsigned char>(from[1]) - 0x80] = static_cast<unsigned char>(to[1]);
  }
  return table;
}();

}  // namespace

void FoldCaseOfGlyphs(char* utf8, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'a' && c <= 'z') {
      utf8[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < size) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if ((next & 0xC0) == 0x80) utf8[++i] = static_cast<char>(kCapitalAfterC3[next - 0x80]);
    }
  }
}

std::string CaseFoldedGlyphs(std::string_view utf8) {
  std::string folded(utf8);
  FoldCaseOfGlyphs(folded.data(), folded.size());
  return folded;
}

}  // namespace quorl
