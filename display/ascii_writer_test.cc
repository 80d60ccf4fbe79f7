/*
 * Runs display codes through the parser into the plain text writer and checks that only characters
 * and CR LF line ends come out.
 */
#include "display/ascii_writer.h"

#include <gtest/gtest.h>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

TEST(AsciiWriter, CharactersAloneWithCrLf) {
  const struct {
    const char* display;
    const char* written;
  } cases[] = {
      {"@CLS@@0F@\xda\xc4\xbf @4F@Doors\r\n", "\xda\xc4\xbf Doors\r\n"},
      {"bare LF\nlast", "bare LF\r\nlast"},
  };
  for (const auto& c : cases) {
    StringSink out;
    AsciiWriter writer(out);
    ParseBoardCodes(c.display, writer);
    EXPECT_EQ(out.bytes(), c.written) << c.display;
  }
}

TEST(AsciiWriter, LeavesHiddenBytesOut) {
  StringSink out;
  AsciiWriter writer(out);
  writer.Text("a");
  // The hidden CR LF must not end the line either.
  writer.Hidden("!|*|1K\r\n");
  writer.Text("b");
  // No line has ended, so Finish is what hands the text on.
  writer.Finish();
  EXPECT_EQ(out.bytes(), "ab");
}

}  // namespace
}  // namespace quorl
