#include "util/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

// Every byte: a digit, a letter, both or neither, and its upper and lower case.
TEST(AsciiTest, ClassesOfEveryByte) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool digit = byte >= '0' && byte <= '9';
    const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    EXPECT_EQ(IsAsciiDigit(c), digit) << byte;
    EXPECT_EQ(IsAsciiLetter(c), letter) << byte;
    EXPECT_EQ(IsAsciiLetterOrDigit(c), digit || letter) << byte;
    EXPECT_EQ(AsciiUpper(c), byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : c) << byte;
    EXPECT_EQ(AsciiLower(c), byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : c) << byte;
  }
}

TEST(AsciiTest, HexValues) {
  const struct {
    char c;
    int value;
  } cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15},
               {'G', -1}, {'g', -1}, {' ', -1}, {'/', -1}, {':', -1}, {'\xC1', -1}};
  for (const auto& c : cases) EXPECT_EQ(AsciiHexValue(c.c), c.value) << c.c;
}

TEST(AsciiTest, DigitsAt) {
  const struct {
    std::string text;
    size_t at;
    size_t count;
    int value;
  } cases[] = {{"2026-12-14", 0, 4, 2026},
               {"2026-12-14", 5, 2, 12},
               {"2026-12-14", 4, 2, -1},
               {"12", 1, 2, -1},
               {"12", 3, 1, -1},
               {"007", 0, 3, 7},
               {"", 0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(DigitsAt(c.text, c.at, c.count), c.value) << c.text;
}

TEST(AsciiTest, WholeDigits) {
  const struct {
    std::string text;
    size_t most;
    std::optional<long long> value;
  } cases[] = {{"0", 1, 0},
               {"42", 2, 42},
               {"042", 3, 42},
               {"123", 2, std::nullopt},
               {"", 5, std::nullopt},
               {"-1", 5, std::nullopt},
               {"+1", 5, std::nullopt},
               {" 1", 5, std::nullopt},
               {"1x", 5, std::nullopt},
               {"9999999999", 10, 9999999999LL},
               {"999999999999999999", 18, 999999999999999999LL},
               {"1", 19, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(WholeDigits(c.text, c.most), c.value) << c.text;
}

}  // namespace
}  // namespace quorl
