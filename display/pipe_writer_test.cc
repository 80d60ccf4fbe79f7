#include "display/pipe_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

TEST(PipeWriter, ColourCodes) {
  const struct {
    Colour colour;
    const char* code;
  } cases[] = {
      {{0, 7}, "|07|16"},  {{1, 15}, "|15|17"}, {{4, 1}, "|01|20"},  {{7, 0}, "|00|23"},
      {{6, 14}, "|14|22"}, {{0, 4}, "|04|16"},  {{12, 9}, "|09|20"},  // bright red background, dark
      {{8, 8}, "|08|16"},
  };
  for (const auto& c : cases) {
    StringSink out;
    PipeWriter writer(out, "\x0c");
    writer.SetColour(c.colour);
    writer.Finish();
    EXPECT_EQ(out.bytes(), c.code) << int{c.colour.background} << " " << int{c.colour.foreground};
  }
}

// Every | of the text is a !, whatever follows it and wherever the text is
// split: WWIV reads |7 and |#1, Mystic and ENiGMA |CL and |UN.
TEST(PipeWriter, EveryBarIsWrittenAsBang) {
  const struct {
    std::vector<std::string> texts;
    const char* written;
  } cases[] = {
      {{"a|12b"}, "a!12b"},
      {{"|1"}, "!1"},
      {{"|"}, "!"},
      {{"|1x |x1 |ab ||99"}, "!1x !x1 !ab !!99"},
      {{"x|", "12"}, "x!12"},
      {{"x|1", "2y"}, "x!12y"},
      {{"|CL", "|UN", "|#1"}, "!CL!UN!#1"},
  };
  for (const auto& c : cases) {
    StringSink out;
    PipeWriter writer(out, "\x0c");
    for (const std::string& text : c.texts) writer.Text(text);
    writer.Finish();
    EXPECT_EQ(out.bytes(), c.written) << c.texts.front();
  }
  // The writer's own codes stay codes.
  StringSink out;
  PipeWriter writer(out, "|CL");
  ParseBoardCodes("|@07@12|\r\n34|1@CLS@2", writer);
  EXPECT_EQ(out.bytes(), "!|07|1612!\r\n34!1|CL2");
}

TEST(PipeWriter, ClearScreenAndBrightBackgrounds) {
  for (const char* clear : {"\x0c", "|CL"}) {
    StringSink out;
    int dropped = 0;
    PipeWriter writer(out, clear, [&] { ++dropped; });
    ParseBoardCodes("@CLS@@9F@a@C1@b\r\n", writer);
    EXPECT_EQ(out.bytes(), std::string(clear) + "|15|17a|01|20b\r\n");
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(writer.brightBackgroundDropped());
  }
}

}  // namespace
}  // namespace quorl
