/*
 * Feeds byte strings to ParseDisplayFile and checks the screens that come back, mostly through
 * Describe, which flattens segments, colours and line breaks into one string so that a table row
 * can state a whole result. Separate tests cover plain input, RIP input, RIP detection and titles.
 * The last one reads two sample files from disk and compares their parsed screens directly; it
 * needs QUORLVIEW_TEST_DATA to be a string literal, since the file names are joined to it by
 * literal concatenation.
 */
#include "viewer/display_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "viewer/file_io.h"

namespace quorlview {
namespace {

// One line per screen line: each segment as {BF} (colour) or {--} (none set)
// and its text, <CLS> for a clear, "\n" where the file has a line break.
std::string Describe(const Screen& screen) {
  std::string out;
  for (const Line& line : screen.lines) {
    for (const Segment& segment : line.segments) {
      if (segment.kind == Segment::Kind::kClearScreen) {
        out += "<CLS>";
        continue;
      }
      // Room for four characters such as {4F} and the closing zero; the parser's colours are
      // single hex digits, 0 to 15.
      char colour[8] = "{--}";
      if (segment.colour) {
        std::snprintf(colour, sizeof colour, "{%X%X}", segment.colour->background,
                      segment.colour->foreground);
      }
      out += colour + segment.text;
    }
    if (line.endsWithBreak) out += "\n";
  }
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string parsed;
};

// The closing line break matters: the parser drops a RIP file's bytes up to and including the
// first LF, so without it the text that the cases append would be dropped too.
const std::string kRipLine = "!|*|1K|w0000270N12|#|#|#\r\n";

TEST(DisplayFile, ReadsCodesAndLines) {
  // A literal is split after \x14 where digits follow, because a hex escape takes in every hex
  // digit after it. A colour code by itself makes no segment, which is why a trailing @07@ leaves
  // no extra line.
  const Case cases[] = {
      {"plain text", "Doors\r\n", "{--}Doors\n"},
      {"colour codes", "@4F@ab@1F@cd\r\n", "{4F}ab{1F}cd\n"},
      {"hex digits in either case", "@1f@a@Ae@b", "{1F}a{AE}b"},
      {"colour carries over the line break", "@71@a\r\nb\r\n", "{71}a\n{71}b\n"},
      {"codes take no text", "@0F@@4F@x", "{4F}x"},
      {"clear screen", "@CLS@  x", "<CLS>{--}  x"},
      {"unknown codes are text", "@USER@ @0G@ @cls@ @4F", "{--}@USER@ @0G@ @cls@ @4F"},
      {"an @ before a code", "@@0F@x", "{--}@{0F}x"},
      {"bare LF ends a line", "a\nb", "{--}a\n{--}b"},
      {"bare CR is dropped", "a\rb\r\n", "{--}ab\n"},
      {"empty lines", "\r\n\r\n", "\n\n"},
      {"trailing code, no text", "a\r\n@07@", "{--}a\n"},
      {"empty file", "", ""},
      {"0x1A ends the screen",
       "a\r\nb\x1a"
       "SAUCE00\r\n",
       "{--}a\n{--}b"},
      {"0x14 is text outside RIP",
       "a\x14"
       "111",
       "{--}a\x14"
       "111"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ParseDisplayFile(c.bytes)), c.parsed) << c.name;
  }
}

TEST(DisplayFile, RipCommandLineAndNumberMarkers) {
  // In the one-digit case the bytes after 0x14 are 177: count 1, then 7 twice. The parser shows
  // the second 7, so the 0 before it makes 07, and the later 0x14 only closes the marker. In 21213
  // the count is 2 but 12 and 13 differ, so just the 0x14 goes and the digits stay as text.
  const Case cases[] = {
      {"command line is hidden", kRipLine + "x\r\n", "{--}x\n"},
      {"command line alone", "!|*|1K|w0000270N12|#|#|#", ""},
      {"one-digit door",
       kRipLine + "@71@  0\x14"
                  "177 - LORD\x14  |",
       "{71}  07 - LORD  |"},
      {"two-digit door",
       kRipLine + "  \x14"
                  "21212 - Usurper\x14 |",
       "{--}  12 - Usurper |"},
      {"copies differ",
       kRipLine + "\x14"
                  "21213 - X\x14",
       "{--}21213 - X"},
      {"digit count out of range",
       kRipLine + "\x14"
                  "3123123",
       "{--}3123123"},
      {"not digits",
       kRipLine + "\x14"
                  "1aa",
       "{--}1aa"},
      {"cut short",
       kRipLine + "\x14"
                  "212",
       "{--}212"},
      {"closing 0x14 opens nothing",
       kRipLine + "\x14"
                  "155\x14"
                  "155",
       "{--}5155"},
      {"a new line closes a marker",
       kRipLine + "\x14"
                  "155\r\n\x14"
                  "166",
       "{--}5\n{--}6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ParseDisplayFile(c.bytes)), c.parsed) << c.name;
  }
}

TEST(DisplayFile, RecognisesRipByFirstLine) {
  EXPECT_TRUE(IsRipFile(kRipLine));
  EXPECT_TRUE(IsRipFile("!|"));
  // The mark counts only at the very start; a RIP line further down does not make the file RIP.
  EXPECT_FALSE(IsRipFile("@CLS@\r\n!|*|1K"));
  EXPECT_FALSE(IsRipFile(""));
}

TEST(DisplayFile, Title) {
  const struct {
    const char* name;
    std::string bytes;
    std::string title;
  } cases[] = {
      {"first line with words", "\xDA\xC4\xBF\r\n\xB3@4F@  Door  Usage \xB3\r\nNext\r\n",
       "Door Usage"},
      {"digits count", "@0F@  42  ", "42"},
      {"punctuation is kept", "  <Night Owl> & co.  ", "<Night Owl> & co."},
      {"control bytes and CP437 letters are blanks",
       "a\tb\x81"
       "c\x1b[0m",
       "a b c [0m"},
      {"no words", "\xDA\xC4\xBF\r\n -- \r\n", ""},
      {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenTitle(ParseDisplayFile(c.bytes)), c.title) << c.name;
  }
}

TEST(DisplayFile, RipMenuReadsLikeTheBbsMenu) {
  std::string bbs, rip, error;
  ASSERT_TRUE(ReadWholeFile(QUORLVIEW_TEST_DATA "/doors.bbs", bbs, error)) << error;
  ASSERT_TRUE(ReadWholeFile(QUORLVIEW_TEST_DATA "/doors.rip", rip, error)) << error;
  // If the two files were the same, equal screens would prove nothing about the RIP handling.
  ASSERT_NE(bbs, rip);
  const Screen screen = ParseDisplayFile(bbs);
  EXPECT_EQ(ParseDisplayFile(rip), screen);
  EXPECT_EQ(screen.lines.size(), 10u);
  EXPECT_EQ(screen.lines[6].segments[2].text, "  01 - Legend of the Red Dragon  ");
  EXPECT_EQ(ScreenTitle(screen), "Door Usage Statistics");
}

}  // namespace
}  // namespace quorlview
