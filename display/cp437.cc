/*
 * Gives the header's inline glyph conversion to callers that work with strings.
 */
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

}  // namespace quorl
