#include "display/sgr_text_writer.h"

#include "display/cp437.h"

namespace quorl {

SgrTextWriter::SgrTextWriter(ByteSink& out, SgrLines::SgrFunction sgr, std::string_view line_break,
                             bool inert)
    : buffer_(out), lines_(buffer_, sgr, line_break), inert_(inert) {}

void SgrTextWriter::TextOfKinds(std::string_view cp437, std::uint8_t kinds) {
  lines_.BeforeText();
  // What InertText changes only takes kinds away: `kinds` still holds.
  if (inert_) cp437 = InertText(cp437, inertState_, kinds);
  // In pieces whose glyphs fit the buffer.
  constexpr std::size_t kPiece = (FormBuffer::kSize - 1) / 3;
  // A character of code page 437 takes at most three bytes in UTF-8, hence the division by 3; this
  // checks that a full piece never asks for more room than the buffer has.
  static_assert(Cp437GlyphsRoom(kPiece) <= FormBuffer::kSize);
  if (cp437.size() <= kPiece) {
    buffer_.Written(PutCp437Glyphs(buffer_.Room(Cp437GlyphsRoom(cp437.size())), cp437, kinds));
    return;
  }
  while (!cp437.empty()) {
    const std::string_view piece = cp437.substr(0, kPiece);
    buffer_.Written(PutCp437Glyphs(buffer_.Room(Cp437GlyphsRoom(piece.size())), piece));
    cp437.remove_prefix(piece.size());
  }
}

void SgrTextWriter::ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
  SetColour(colour);
  TextOfKinds(cp437, kinds);
}

}  // namespace quorl
