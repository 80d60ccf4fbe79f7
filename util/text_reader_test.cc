#include "util/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fatal_text.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

using testing::FatalText;
using namespace std::string_literals;

// Every line of a file, read until it is at its end.
std::vector<std::string> Lines(const std::string& bytes) {
  TextReader file(bytes);
  std::vector<std::string> lines;
  while (!file.AtEnd()) lines.emplace_back(file.ReadLine());
  return lines;
}

TEST(TextReaderTest, LineEnds) {
  using L = std::vector<std::string>;
  EXPECT_EQ(Lines("a\r\nb\r\n"), (L{"a", "b"}));
  EXPECT_EQ(Lines("a\rb"), (L{"a", "b"}));          // a lone CR ends a line, so does the end
  EXPECT_EQ(Lines("a\nb\nc\r\n"), (L{"a\nb\nc"}));  // LF-only lines read as one
  EXPECT_EQ(Lines("a\n\rb\r\rc"), (L{"a\n\rb", "", "c"}));  // a CR after LFs stays in the text
  EXPECT_EQ(Lines("a\0b\r\n\0"s), (L{"ab", ""}));           // NUL bytes are dropped
  EXPECT_EQ(Lines("\r\n\r\n"), (L{"", ""}));
  EXPECT_EQ(Lines("a\r\n\x1A"
                  "b\r\n"),
            (L{"a"}));  // 0x1A ends the file for good
  EXPECT_EQ(Lines("ab\x1A"
                  "cd"),
            (L{"ab"}));
  EXPECT_EQ(Lines(""), (L{}));
}

TEST(TextReaderTest, UnixLineEnds) {
  using L = std::vector<std::string>;
  // No CR before the end but a LF: every LF counts as CR LF.
  EXPECT_EQ(Lines("a\nb\n"), (L{"a", "b"}));
  EXPECT_EQ(Lines("a\n\nb"), (L{"a", "", "b"}));
  EXPECT_EQ(Lines("a\nb\n\x1A\r\n"), (L{"a", "b"}));  // a CR after the 0x1A does not count
  EXPECT_EQ(Lines("a\0\nb\n"s), (L{"a", "b"}));       // the other rules stay
  // Any CR before the end: read as it is.
  EXPECT_EQ(Lines("a\nb\r\n"), (L{"a\nb"}));
  EXPECT_EQ(Lines("a\rb\nc"), (L{"a", "b\nc"}));
  TextReader numbers("12\n 7 \n");
  EXPECT_EQ(numbers.ReadNumberItem(), 12);
  EXPECT_EQ(numbers.ReadNumberItem(), 7);
  EXPECT_TRUE(numbers.AtEnd());
}

TEST(TextReaderTest, ReadingPastTheEndFails) {
  TextReader file("a\r\n\r\n");
  EXPECT_EQ(file.ReadLine(), "a");
  EXPECT_FALSE(file.AtEnd());  // an extra empty line is still a line
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_TRUE(file.AtEnd());
  EXPECT_EQ(FatalText([&] { file.ReadLine(); }), "Input past end of file");
  EXPECT_EQ(FatalText([&] { file.ReadNumberItem(); }), "Input past end of file");
  TextReader hidden(
      "\x1A"
      "5\r\n");
  EXPECT_TRUE(hidden.AtEnd());
  EXPECT_EQ(FatalText([&] { hidden.ReadNumberItem(); }), "Input past end of file");
  TextReader blanks("   ");
  EXPECT_EQ(FatalText([&] { blanks.ReadNumberItem(); }), "Input past end of file");
}

TEST(TextReaderTest, TextsHoldAtMost32767Bytes) {
  EXPECT_EQ(TextReader(std::string(32767, 'x')).ReadLine().size(), 32767u);
  TextReader too_long(std::string(32768, 'x') + "\r\n");
  EXPECT_EQ(FatalText([&] { too_long.ReadLine(); }), "Illegal function call");
}

// A number item, then what a line read right after it gives.
TEST(TextReaderTest, NumberItems) {
  const struct {
    std::string bytes;
    float value;
    std::string rest;
  } cases[] = {
      {" 5 \r\nnext\r\n", 5, "next"},
      {"0000\r\nnext\r\n", 0, "next"},
      {"\r\nnext\r\n", 0, "next"},  // an empty line gives 0 and is consumed
      {"12abc\r\nnext\r\n", 12, "next"},
      {"abc\r\nnext\r\n", 0, "next"},
      {"1,2\r\n", 1, "2"},
      {"5 doors\r\n", 5, "doors"},
      {"5   ,next", 5, "next"},
      {"5  \rnext", 5, "next"},
      {"5\rnext", 5, "next"},
      {"5\r\r\nnext", 5, ""},
      {"\n5\r\nnext", 5, "next"},  // a LF is collected, a CR right after it skipped
      {"\n\r5,next", 5, "next"},
      {"-1 \r\nnext", -1, "next"},
      {" 1E+07 \r\nnext", 1e7f, "next"},
      {"5\0"
       "0,next"s,
       50, "next"},
  };
  for (const auto& c : cases) {
    TextReader file(c.bytes);
    EXPECT_EQ(file.ReadNumberItem(), c.value) << c.bytes;
    EXPECT_EQ(file.ReadLine(), c.rest) << c.bytes;
  }
  TextReader last("42");
  EXPECT_EQ(last.ReadNumberItem(), 42);
  EXPECT_TRUE(last.AtEnd());
}

TEST(TextReaderTest, WrittenCountsReadBack) {
  TextWriter file;
  const float counts[] = {0, 1, 9, 10, 9999, 10000, 1234567, 9999999, 1e7f, -1, 0.5f, 2.5f};
  for (float count : counts) file.WriteNumberItemLine(count);
  TextReader reader(std::string(file.bytes()));
  for (float count : counts) EXPECT_EQ(reader.ReadNumberItem(), count);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(file.bytes().substr(0, 10), " 0 \r\n 1 \r\n");
}

}  // namespace
}  // namespace quorl
