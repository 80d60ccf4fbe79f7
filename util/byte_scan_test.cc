#include "util/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

// Every length up to three blocks, with one low byte at each place or none:
// the whole blocks, the overlapping last one and the short texts agree.
TEST(ByteScanTest, FindsALowByteAnywhere) {
  for (size_t length = 0; length <= 48; ++length) {
    std::string text(length, 'A');
    EXPECT_FALSE(HasByteBelow(text, 0x0E)) << length;
    EXPECT_TRUE(HasByteBelow(text, 'B') || length == 0) << length;
    for (size_t at = 0; at < length; ++at) {
      for (const char low : {'\r', '\n', '\0'}) {
        text[at] = low;
        EXPECT_TRUE(HasByteBelow(text, 0x0E)) << length << " at " << at;
        text[at] = 'A';
      }
      text[at] = '\x0E';
      EXPECT_FALSE(HasByteBelow(text, 0x0E)) << length << " at " << at;
      text[at] = '\xFF';  // a high byte is no low one, signed or not
      EXPECT_FALSE(HasByteBelow(text, 0x0E)) << length << " at " << at;
      text[at] = 'A';
    }
  }
}

TEST(ByteScanTest, HasLineEndFindsACrOrAnLf) {
  const struct {
    std::string_view text;
    bool lineEnd;
  } cases[] = {
      {"", false},
      {"Legend of the Red Dragon", false},
      {"Two\rlines", true},
      {"Two\nlines", true},
      {"\x0B\x0C\x0E", false},
      {std::string_view("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasLineEnd(c.text), c.lineEnd) << c.text;
}

}  // namespace
}  // namespace quorl
