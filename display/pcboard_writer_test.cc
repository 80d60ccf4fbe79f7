/*
 * Checks single colours through SetColour, then a small screen through the parser, comparing the
 * bytes that reach a StringSink.
 */
#include "display/pcboard_writer.h"

#include <gtest/gtest.h>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

TEST(PcboardWriter, ColourCodes) {
  const struct {
    Colour colour;
    const char* code;
  } cases[] = {
      {{0, 7}, "@X07"},   {{4, 15}, "@X4F"},  {{1, 14}, "@X1E"},
      {{12, 10}, "@XCA"}, {{0, 0}, "@X80"},  // @X00 saves the colour
      {{15, 15}, "@X7F"},                    // @XFF restores it
      {{8, 0}, "@X80"},   {{15, 14}, "@XFE"}, {{0, 15}, "@X0F"},
  };
  for (const auto& c : cases) {
    StringSink out;
    PcboardWriter writer(out);
    writer.SetColour(c.colour);
    // No line end follows the code, so it stays in the writer's buffer until Finish hands it on.
    writer.Finish();
    EXPECT_EQ(out.bytes(), c.code) << int{c.colour.background} << " " << int{c.colour.foreground};
  }
}

TEST(PcboardWriter, EveryColourTokenClearScreenAndLineEnds) {
  StringSink out;
  PcboardWriter writer(out);
  // The repeated @07@ is written again, the lone \n becomes CR LF, and 4f comes out in upper case.
  ParseBoardCodes("@CLS@@07@a@07@b\nc@4f@d\r\n", writer);
  EXPECT_EQ(out.bytes(), "@CLS@@X07a@X07b\r\nc@X4Fd\r\n");
}

}  // namespace
}  // namespace quorl
