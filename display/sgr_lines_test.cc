// The two forms that share SgrLines: the terminal's and the .ANS file's.
#include "display/sgr_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "display/ans_file_writer.h"
#include "display/board_code_parser.h"
#include "display/sauce.h"
#include "display/terminal_writer.h"

namespace quorl {
namespace {

// Returns all the bytes the sink received. The helper does not call Finish itself: a case such as
// "@71@x", whose reset has no line break after it, counts on the parse to end with it.
std::string Terminal(std::string_view display) {
  StringSink out;
  TerminalWriter writer(out);
  ParseBoardCodes(display, writer);
  return out.bytes();
}

// The .ANS file without its end mark and SAUCE record.
std::string Ans(std::string_view display) {
  StringSink out;
  AnsFileWriter writer(out, "T", "");
  ParseBoardCodes(display, writer);
  // The tail is one end mark byte plus the record. Sizes are unsigned, so an output shorter than
  // that would wrap the subtraction below; this expectation reports it.
  EXPECT_GE(out.bytes().size(), 1 + kSauceSize);
  return out.bytes().substr(0, out.bytes().size() - 1 - kSauceSize);
}

// One input goes through both forms, so the expected bytes differ only in bright colours, line
// breaks and character encoding. In "@9E@" the background is 9 and the foreground E: the terminal
// writes 93 and 104, the file 1 and 5 with 33 and 44. In "a colour set and set back" no text
// follows @4F@, so its sequence is never written.
TEST(SgrLines, BothForms) {
  const struct {
    const char* name;
    std::string display;
    std::string terminal;
    std::string ans;
  } cases[] = {
      {"no colour set", "ab\r\n", "ab\x1b[0m\n", "ab\x1b[0m\r\n"},
      {"white on red", "@4F@ab\r\n", "\x1b[0;97;41mab\x1b[0m\n", "\x1b[0;1;37;41mab\x1b[0m\r\n"},
      {"blue on grey", "@71@x", "\x1b[0;34;47mx\x1b[0m", "\x1b[0;34;47mx\x1b[0m"},
      {"bright background", "@9E@x", "\x1b[0;93;104mx\x1b[0m", "\x1b[0;1;5;33;44mx\x1b[0m"},
      {"colour comes back after the line reset", "@1F@a\r\nb\r\n",
       "\x1b[0;97;44ma\x1b[0m\n\x1b[0;97;44mb\x1b[0m\n",
       "\x1b[0;1;37;44ma\x1b[0m\r\n\x1b[0;1;37;44mb\x1b[0m\r\n"},
      {"same colour twice", "@0F@a@0F@b", "\x1b[0;97;40mab\x1b[0m", "\x1b[0;1;37;40mab\x1b[0m"},
      {"clear screen", "@CLS@ x\r\n", "\x1b[2J\x1b[H x\x1b[0m\n", "\x1b[2J\x1b[H x\x1b[0m\r\n"},
      {"box characters", "\xDA\xC4\xBF\r\n", "┌─┐\x1b[0m\n", "\xDA\xC4\xBF\x1b[0m\r\n"},
      {"empty line", "\r\n", "\x1b[0m\n", "\x1b[0m\r\n"},
      {"empty file", "", "", ""},
      {"a colour set and set back", "@0F@a@4F@@0F@b", "\x1b[0;97;40mab\x1b[0m",
       "\x1b[0;1;37;40mab\x1b[0m"},
      {"last line without text", "a\r\n@CLS@", "a\x1b[0m\n\x1b[2J\x1b[H\x1b[0m",
       "a\x1b[0m\r\n\x1b[2J\x1b[H\x1b[0m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Terminal(c.display), c.terminal) << c.name;
    EXPECT_EQ(Ans(c.display), c.ans) << c.name;
  }
}

// The PC colour order (black, blue, green, cyan, red, magenta, brown, grey,
// then the bright ones) against the SGR each form writes for it.
TEST(SgrLines, Palette) {
  // Each digit is tried once as a foreground on black and once as a background under grey, so an
  // error in one half of a colour cannot hide behind the other.
  const struct {
    char digit;
    const char* terminal_fg;  // @0x@
    const char* terminal_bg;  // @x7@
    const char* ans_fg;
    const char* ans_bg;
  } cases[] = {
      {'0', "0;30;40", "0;37;40", "0;30;40", "0;37;40"},
      {'1', "0;34;40", "0;37;44", "0;34;40", "0;37;44"},
      {'2', "0;32;40", "0;37;42", "0;32;40", "0;37;42"},
      {'3', "0;36;40", "0;37;46", "0;36;40", "0;37;46"},
      {'4', "0;31;40", "0;37;41", "0;31;40", "0;37;41"},
      {'5', "0;35;40", "0;37;45", "0;35;40", "0;37;45"},
      {'6', "0;33;40", "0;37;43", "0;33;40", "0;37;43"},
      {'7', "0;37;40", "0;37;47", "0;37;40", "0;37;47"},
      {'8', "0;90;40", "0;37;100", "0;1;30;40", "0;5;37;40"},
      {'9', "0;94;40", "0;37;104", "0;1;34;40", "0;5;37;44"},
      {'A', "0;92;40", "0;37;102", "0;1;32;40", "0;5;37;42"},
      {'B', "0;96;40", "0;37;106", "0;1;36;40", "0;5;37;46"},
      {'C', "0;91;40", "0;37;101", "0;1;31;40", "0;5;37;41"},
      {'D', "0;95;40", "0;37;105", "0;1;35;40", "0;5;37;45"},
      {'E', "0;93;40", "0;37;103", "0;1;33;40", "0;5;37;43"},
      {'F', "0;97;40", "0;37;107", "0;1;37;40", "0;5;37;47"},
  };
  // Builds the whole expected output: the colour's sequence, the single x, and the reset that
  // Finish adds to a line without a line end.
  auto sgr = [](const char* codes) { return std::string("\x1b[") + codes + "mx\x1b[0m"; };
  for (const auto& c : cases) {
    // For digit 9 these are "@09@x" and "@97@x": the background digit comes first in the code,
    // while the foreground number comes first in the sequence.
    const std::string fg = std::string("@0") + c.digit + "@x";
    const std::string bg = std::string("@") + c.digit + "7@x";
    EXPECT_EQ(Terminal(fg), sgr(c.terminal_fg)) << c.digit;
    EXPECT_EQ(Terminal(bg), sgr(c.terminal_bg)) << c.digit;
    EXPECT_EQ(Ans(fg), sgr(c.ans_fg)) << c.digit;
    EXPECT_EQ(Ans(bg), sgr(c.ans_bg)) << c.digit;
  }
}

}  // namespace
}  // namespace quorl
