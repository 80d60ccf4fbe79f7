/*
 * Feeds board codes through the parser into the writer and compares the collected bytes exactly,
 * so colour resets and line ends count too.
 */
#include "display/utf8_writer.h"

#include <gtest/gtest.h>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

TEST(Utf8Writer, AnsiColoursAndUtf8Characters) {
  const struct {
    const char* name;
    const char* display;
    const char* written;
  } cases[] = {
      {"box in colour", "@CLS@@0F@\xda\xc4\xbf\r\n", "\x1b[2J\x1b[H\x1b[0;1;37;40m┌─┐\x1b[0m\r\n"},
      {"bright background is blink", "@C1@x\r\n", "\x1b[0;5;34;41mx\x1b[0m\r\n"},
      // A control byte of the text, which boards read as codes, is a ?.
      {"control bytes", "\x1b[2J\x07\x1a", "?[2J?\x1b[0m"},
      {"upper half", "\x81\xe1\xff", "üß\u00a0\x1b[0m"},
      {"no colour set", "plain\r\n", "plain\x1b[0m\r\n"},
  };
  for (const auto& c : cases) {
    StringSink out;
    Utf8Writer writer(out);
    // The parser also finishes the writer: input without a line end still gets its closing reset,
    // as in the upper half case.
    ParseBoardCodes(c.display, writer);
    EXPECT_EQ(out.bytes(), c.written) << c.name;
  }
}

}  // namespace
}  // namespace quorl
