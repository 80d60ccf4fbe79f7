#include "display/cp437.h"

namespace quorl {

std::string_view Cp437Glyph(unsigned char byte) {
  return cp437::Glyph(byte);
}

void AppendCp437Glyphs(std::string_view cp437, std::string& utf8) {
  const std::size_t size = utf8.size();
  // The worst case is reserved first, three bytes a character and one spare; the next resize cuts
  // to what was written.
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

void FoldCaseOfGlyphs(char* utf8, std::size_t size) {
  // A lead byte is never changed: each byte folded in place reads the one
  // before it as it was.
  const std::string_view text(utf8, size);
  for (std::size_t i = 0; i < size; ++i) utf8[i] = static_cast<char>(FoldedGlyphByte(text, i));
}

bool SameFoldedGlyphs(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldedGlyphByte(a, i) != FoldedGlyphByte(b, i)) return false;
  }
  return true;
}

bool FoldedGlyphsBefore(std::string_view a, std::string_view b, std::size_t from) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = from; i < common; ++i) {
    const unsigned char x = FoldedGlyphByte(a, i), y = FoldedGlyphByte(b, i);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

std::string CaseFoldedGlyphs(std::string_view utf8) {
  std::string folded(utf8);
  FoldCaseOfGlyphs(folded.data(), folded.size());
  return folded;
}

}  // namespace quorl
