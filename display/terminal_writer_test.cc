#include "display/terminal_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "display/board_code_parser.h"

namespace quorl {
namespace {

using namespace std::string_literals;

std::string Terminal(std::string_view display) {
  StringSink out;
  TerminalWriter writer(out);
  ParseBoardCodes(display, writer);
  return out.bytes();
}

// Only the writer's own sequences reach the terminal: a screen's control
// bytes, ESC first of all, are shown as the VGA font draws them.
TEST(TerminalWriter, ControlBytesAreShownNotActedOn) {
  const struct {
    const char* name;
    std::string display;
    std::string terminal;
  } cases[] = {
      {"cursor movement", "\x1b[2J\x1b[10;10H", "←[2J←[10;10H\x1b[0m"},
      {"window title", "\x1b]0;owned\x07", "←]0;owned•\x1b[0m"},
      {"bell, backspace, tab, form feed", "\x07\x08\t\x0c", "•◘○♀\x1b[0m"},
      {"NUL and DEL", "a\0b\x7f"s, "a b⌂\x1b[0m"},
      {"CSI of code page 437 is a letter", "\x9b", "¢\x1b[0m"},
      {"in colour", "@4F@\x1b[5m\r\n", "\x1b[0;97;41m←[5m\x1b[0m\n"},
  };
  for (const auto& c : cases) {
    const std::string shown = Terminal(c.display);
    EXPECT_EQ(shown, c.terminal) << c.name;
  }
}

// Whatever the file holds, every ESC in the output starts one of the
// writer's own sequences and no other C0 control byte but LF is written.
TEST(TerminalWriter, NoForeignControlBytes) {
  std::string every_byte;
  for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<char>(i));
  const std::string shown = Terminal(every_byte + "\r\n@1F@" + every_byte);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    if (c == 0x1b) {
      const std::string_view rest = std::string_view(shown).substr(i);
      EXPECT_TRUE(rest.starts_with("\x1b[0m") || rest.starts_with("\x1b[0;97;44m")) << i;
    } else {
      EXPECT_TRUE(c >= 0x20 || c == '\n') << "byte " << static_cast<int>(c) << " at " << i;
      EXPECT_NE(c, 0x7f) << i;
    }
  }
}

}  // namespace
}  // namespace quorl
