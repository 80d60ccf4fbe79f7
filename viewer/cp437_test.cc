/*
 * Runs CP437 byte strings through both converters and compares the results with UTF-8 literals, so
 * this source must itself be read as UTF-8.
 */
#include "viewer/cp437.h"

#include <gtest/gtest.h>

namespace quorlview {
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
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
  }
}

TEST(Cp437, GlyphsToUtf8ShowsControlBytes) {
  using namespace std::string_literals;
  EXPECT_EQ(Cp437GlyphsToUtf8("\x01\x03\x1a\x1b\x7f"), "☺♥→←⌂");
  // The s suffix keeps the literal's length, so the leading 0x00 reaches the converter instead of
  // ending the string.
  EXPECT_EQ(Cp437GlyphsToUtf8("\0\t\r\n"s), " ○♪◙");
  EXPECT_EQ(Cp437GlyphsToUtf8("<a>\xDA\x81"), "<a>┌ü");
}

}  // namespace
}  // namespace quorlview
