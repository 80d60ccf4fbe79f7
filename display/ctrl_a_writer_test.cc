/*
 * Checks the exact bytes of the Ctrl-A form, first for single colours and then for a parsed screen
 * that mixes colours, text, a clear screen and line ends.
 */
#include "display/ctrl_a_writer.h"

#include <gtest/gtest.h>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

// The literals are split because a hex escape takes in each hex digit after it: "\x01" followed
// directly by 4 or B would be one escape.
TEST(CtrlAWriter, ColourCodes) {
  const struct {
    Colour colour;
    const char* code;
  } cases[] = {
      {{0, 0}, "\x01N\x01K"},
      {{0, 7}, "\x01N\x01W"},
      {{0, 15}, "\x01N\x01W\x01H"},
      {{1, 14},
       "\x01N\x01Y\x01H\x01"
       "4"},
      {{4, 9},
       "\x01N\x01"
       "B\x01H\x01"
       "1"},
      {{2, 3},
       "\x01N\x01"
       "C\x01"
       "2"},
      {{3, 4},
       "\x01N\x01R\x01"
       "6"},
      {{5, 2},
       "\x01N\x01G\x01"
       "5"},
      {{6, 5},
       "\x01N\x01M\x01"
       "3"},
      {{7, 8},
       "\x01N\x01K\x01H\x01"
       "7"},
      {{12, 15},
       "\x01N\x01W\x01H\x01"
       "1"},  // bright red background, dark
  };
  for (const auto& c : cases) {
    StringSink out;
    CtrlAWriter writer(out);
    writer.SetColour(c.colour);
    // Without a line end, the code reaches the sink only here.
    writer.Finish();
    EXPECT_EQ(out.bytes(), c.code) << int{c.colour.background} << " " << int{c.colour.foreground};
  }
}

TEST(CtrlAWriter, EveryColourTokenClearScreenAndLineEnds) {
  StringSink out;
  int dropped = 0;
  CtrlAWriter writer(out, [&] { ++dropped; });
  // The bare \n comes out as CR LF, and background 8 darkens to black, so it gets no digit, while
  // 9 becomes blue, digit 4.
  ParseBoardCodes("@CLS@@07@a@07@b\nc@8F@d@9F@\r\n", writer);
  EXPECT_EQ(out.bytes(),
            "\x01L\x01N\x01Wa\x01N\x01Wb\r\nc\x01N\x01W\x01Hd\x01N\x01W\x01H\x01"
            "4\r\n");
  EXPECT_EQ(dropped, 1);
  EXPECT_TRUE(writer.brightBackgroundDropped());
}

}  // namespace
}  // namespace quorl
