#include "util/parse_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "testing/fatal_text.h"

namespace quorl {
namespace {

struct Case {
  std::string text;
  float value;
};

TEST(ParseNumberTest, TextsToNumbers) {
  const Case cases[] = {
      {"3", 3},
      {" 12", 12},
      {"7x", 7},
      {"-1", -1},
      {"+5", 5},
      {"2.6", 2.6f},
      {".5", 0.5f},
      {"1.2.3", 1.2f},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"\t\r\n 42", 42},
      {"1 2", 12},  // blanks inside a number are passed over
      {"3 4", 34},
      {"- 5", -5},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D2", 100},
      {"2.5E-1", 0.25f},
      {"1 E 2", 100},
      {"1E", 1},  // the exponent letter needs no digits
      {"1E+", 1},
      {"0005", 5},
      {"0.05", 0.05f},
      {"&HFFFF", -1},  // hexadecimal and octal are signed 16-bit values
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&h1f", 31},
      {"&O17", 15},
      {"&17", 15},
      {"&H 1", 0},  // no blanks are passed over after an ampersand
      {"&", 0},
      {"&H", 0},
      {"&8", 0},
      {"3.4028235E38", FLT_MAX},
      {"0E999999", 0},
      {"1E-60", 0},
      {"123456789012345678", 123456789012345678.0f},
      {std::string(254, ' ') + "5", 5},
      {std::string(255, ' ') + "5", 0},  // only 255 characters are examined
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseNumberTest, BlanksEndANumberItem) {
  EXPECT_EQ(ParseNumber("1 2", InnerBlanks::kEndNumber), 1);
  EXPECT_EQ(ParseNumber("1\t2", InnerBlanks::kEndNumber), 1);
  EXPECT_EQ(ParseNumber("1\n2", InnerBlanks::kEndNumber), 1);
  EXPECT_EQ(ParseNumber("\n5", InnerBlanks::kEndNumber), 5);  // leading ones are still skipped
  EXPECT_EQ(ParseNumber("1E 2", InnerBlanks::kEndNumber), 1);
}

// What a sysop may write where a number belongs, told from a number.
TEST(ParseNumberTest, StartsWithNumber) {
  for (const char* text :
       {"3", " 12 doors", "-1", "+.5", ".5", "0", "1E2", "&H1F", "&o7", "&17", "\t3"}) {
    EXPECT_TRUE(StartsWithNumber(text)) << text;
  }
  for (const char* text :
       {"Echo is OFF.", "", "   ", "-", ".", "+ 3", ",3", "&", "&H", "&8", "&HG", "E2", "three"}) {
    EXPECT_FALSE(StartsWithNumber(text)) << text;
    EXPECT_EQ(ParseNumber(text, InnerBlanks::kEndNumber), 0) << text;
  }
}

TEST(ParseNumberTest, MagnitudesBeyondANumberOverflow) {
  for (const char* text : {"1E39", "-3.5E38", "1E400", "1D999999999999", "&H10000", "&O200000"}) {
    EXPECT_EQ(testing::FatalText([&] { ParseNumber(text); }), "Overflow") << text;
  }
}

}  // namespace
}  // namespace quorl
