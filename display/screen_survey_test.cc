/*
 * Runs the survey over short screens and the door menu files, and checks that the title writer,
 * given the survey's line number, writes the same title in a second pass.
 */
#include "display/screen_survey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

// ParseBoardCodes also finishes the survey, so a last line without a line end can still give the
// title.
ScreenSurvey Survey(std::string_view bytes) {
  ScreenSurvey survey;
  ParseBoardCodes(bytes, survey);
  return survey;
}

TEST(ScreenSurvey, Title) {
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
      {"a clear screen is no line end", "@CLS@ab@CLS@cd\r\n", "abcd"},
      {"a long title is cut", std::string(300, 'x') + "\r\n", std::string(kScreenTitleLimit, 'x')},
      {"cut and trimmed", std::string(kScreenTitleLimit - 1, 'x') + "  y",
       std::string(kScreenTitleLimit - 1, 'x')},
  };
  for (const auto& c : cases) {
    const ScreenSurvey survey = Survey(c.bytes);
    EXPECT_EQ(survey.title(), c.title) << c.name;
    EXPECT_EQ(survey.titleFound(), !c.title.empty()) << c.name;
    StringSink written;
    ScreenTitleWriter writer(written, survey.titleLine());
    ParseBoardCodes(c.bytes, writer);
    // A cut title is no match for the writer's whole one. In the last case 255 x's and a blank
    // fill the limit, the y is cut and the blank is trimmed, while the writer writes the y too.
    if (!survey.titleCut()) {
      EXPECT_EQ(written.bytes(), c.title) << c.name;
    }
  }
}

// A title longer than the survey keeps is written whole, a piece at a time.
TEST(ScreenSurvey, LongTitleIsWrittenWhole) {
  const std::string line =
      " \x01 " + std::string(200, 'a') + " \xB3\xB3 " + std::string(200, 'b') + "  ";
  const std::string title = std::string(200, 'a') + " " + std::string(200, 'b');
  const std::string display = "\xDA\xBF\r\n@4F@" + line + "\r\nnext\r\n";
  const ScreenSurvey survey = Survey(display);
  EXPECT_TRUE(survey.titleCut());
  EXPECT_EQ(survey.titleLine(), 1u);
  // The first 256 characters are 200 a's, one blank for the box bytes and 55 b's.
  EXPECT_EQ(survey.title(), title.substr(0, kScreenTitleLimit));
  StringSink written;
  ScreenTitleWriter writer(written, survey.titleLine());
  BoardCodeParser parser(writer);
  // Fed byte by byte, so the writer must remember a pending blank from one Text call to the next.
  for (char c : display) parser.Feed(std::string_view(&c, 1));
  parser.Finish();
  EXPECT_EQ(written.bytes(), title);
  // These 210 bytes end after 199 a's, below the limit, so nothing is cut.
  EXPECT_FALSE(Survey(display.substr(0, 4 + 4 + 200 + 2)).titleCut());
}

TEST(ScreenSurvey, CountsClearScreens) {
  // The last two clears come after the title's line has ended and still count.
  EXPECT_EQ(Survey("a@CLS@b\r\n@CLS@@CLS@").clearScreens(), 3u);
  // The token is upper case; in lower case it is plain text.
  EXPECT_EQ(Survey("@cls@").clearScreens(), 0u);
}

// Both forms of the menu must give the same title, the RIP file through the same parser.
TEST(ScreenSurvey, TitleOfTheDoorMenu) {
  for (const char* name : {"doors.bbs", "doors.rip"}) {
    std::ifstream in(std::string(QUORL_DISPLAY_TEST_DATA) + "/" + name, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(Survey(bytes).title(), "Door Usage Statistics") << name;
  }
}

}  // namespace
}  // namespace quorl
