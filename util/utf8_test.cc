#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

struct Case {
  std::string text;
  char32_t value;
  size_t length;
};

TEST(Utf8Test, DecodesTheFirstSequence) {
  const Case cases[] = {
      {"A", U'A', 1},
      {std::string("\0", 1), 0, 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},
      {"\xC3\xA9x", 0xE9, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xE2\x80\xA6", 0x2026, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      // No UTF-8: stray continuation, cut short, overlong, surrogate, too large.
      {"\x80", 0, 0},
      {"\xBF", 0, 0},
      {"\xC3", 0, 0},
      {"\xE2\x80", 0, 0},
      {"\xC3x", 0, 0},
      {"\xC0\xBC", 0, 0},
      {"\xC1\x81", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0},
      {"\xED\xA0\x80", 0, 0},
      {"\xED\xBF\xBF", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    const CodePoint point = DecodeUtf8At(c.text, 0);
    EXPECT_EQ(point.length, c.length) << c.text;
    EXPECT_EQ(point.value, c.value) << c.text;
  }
}

TEST(Utf8Test, CountsCharacters) {
  const struct {
    std::string text;
    size_t characters;
  } cases[] = {
      {"", 0},         {"abc", 3}, {"Caf\xC3\xA9", 4}, {"\xE2\x80\xA6\xF0\x9F\x98\x80", 2},
      {"\x80\x80", 0},  // continuations start none
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Characters(c.text), c.characters) << c.text;
}

}  // namespace
}  // namespace quorl
