#include "display/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

TEST(Cp437, ToUtf8) {
  const struct {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"Door 07 - LORD @0F@", "Door 07 - LORD @0F@"},
      {"\xDA\xC4\xBF", "┌─┐"},
      {"\xB3\xC3\xB4\xC2\xC1", "│├┤┬┴"},
      {"\xC0\xD9", "└┘"},
      {"\x81\x94\xE1", "üöß"},
      {"\xB0\xB1\xB2\xDB", "░▒▓█"},
      {"\xFE\xFF", "■\u00A0"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437GlyphsToUtf8(c.cp437), c.utf8);
  }
}

TEST(Cp437, GlyphsToUtf8ShowsControlBytes) {
  using namespace std::string_literals;
  EXPECT_EQ(Cp437GlyphsToUtf8("\x01\x03\x1a\x1b\x7f"), "☺♥→←⌂");
  // The s suffix keeps the leading NUL, at which a plain literal would end.
  EXPECT_EQ(Cp437GlyphsToUtf8("\0\t\r\n"s), " ○♪◙");
  EXPECT_EQ(Cp437GlyphsToUtf8("<a>\xDA\x81"), "<a>┌ü");
}

// Whatever a screen holds, its glyphs are whole UTF-8 characters and none
// is a control character (C0, DEL or C1) that a terminal would act on.
TEST(Cp437, EveryGlyphIsOneCharacterAndNoControl) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view glyph = Cp437Glyph(static_cast<unsigned char>(byte));
    ASSERT_FALSE(glyph.empty()) << byte;
    const auto lead = static_cast<unsigned char>(glyph[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    EXPECT_EQ(glyph.size(), length) << byte;
    // Keeps the lead byte's own bits: for three bytes the mask is 0x7F >> 3 = 0x0F, so 0xE2 gives
    // 2.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < glyph.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(glyph[i]) & 0xC0, 0x80) << byte;
      code = code << 6 | (static_cast<unsigned char>(glyph[i]) & 0x3F);
    }
    // Byte 0xFF passes narrowly: its no-break space is U+00A0, the first code after C1.
    EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0))
        << byte << ": U+" << std::hex << static_cast<int>(code);
  }
}

// The case fold: ASCII's letters and the pairs of code page 437, in the
// glyphs' UTF-8 as in the bytes; nothing else.
TEST(Cp437, CaseFold) {
  const struct {
    std::string utf8;
    std::string folded;
  } cases[] = {
      {"Kate Winslow", "KATE WINSLOW"},
      {"KATE WINSLOW", "KATE WINSLOW"},
      {"ren\u00e9e", "REN\u00c9E"},             // é É
      {"J\u00fcrgen", "J\u00dcRGEN"},           // ü Ü
      {"\u00e4\u00e5\u00e6\u00e7\u00f6\u00f1", "\u00c4\u00c5\u00c6\u00c7\u00d6\u00d1"},
      {"\u00e2\u00e0\u00ff\u00df", "\u00e2\u00e0\u00ff\u00df"},  // â à ÿ ß: no capital in the code page
      {"\u00c9\u00c4", "\u00c9\u00c4"},        // capitals stay
      {"\u00eb", "\u00eb"},                      // ë: Ë is not in the code page
      {"\u03c3\u2502", "\u03c3\u2502"},        // σ, │: no letters of a case here
      {"1@[`{~", "1@[`{~"},
      {"x\xC3", "X\xC3"},                         // a torn character stays
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaseFoldedGlyphs(c.utf8), c.folded) << c.utf8;
    EXPECT_EQ(CaseFoldedGlyphs(c.folded), c.folded) << "folded twice: " << c.utf8;
  }
  // The same fold on the bytes of the code page: a byte's capital is the
  // glyph of the folded glyph.
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(Cp437GlyphsToUtf8(std::string(1, static_cast<char>(Cp437Capital(b)))),
              CaseFoldedGlyphs(Cp437Glyph(b)))
        << byte;
  }
  EXPECT_EQ(Cp437Capital(0x82), 0x90);
  EXPECT_EQ(Cp437Capital(0x84), 0x8E);
  EXPECT_EQ(Cp437Capital(0x87), 0x80);
  EXPECT_EQ(Cp437Capital(0x90), 0x90);
}

}  // namespace
}  // namespace quorl
