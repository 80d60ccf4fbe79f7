#include "display/ans_file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "display/board_code_parser.h"
#include "display/sauce.h"

namespace quorl {
namespace {

// The .ANS file for an ANSI viewer keeps the screen's bytes as they are; its
// SAUCE record counts what came before it.
TEST(AnsFileWriter, SauceRecordDescribesTheScreen) {
  const struct {
    const char* name;
    std::string display;
    std::string screen;  // what comes before the 0x1A
    std::string title;
    std::size_t lines;
  } cases[] = {
      {"titled", "\xDA\xBF\r\n@4F@ Doors \x1b[1m\r\n",
       "\xDA\xBF\x1b[0m\r\n\x1b[0;1;37;41m Doors \x1b[1m\x1b[0m\r\n", "Doors [1m", 2},
      {"untitled, last line unended", "\xDA\xBF\r\n\xC0\xD9", "\xDA\xBF\x1b[0m\r\n\xC0\xD9\x1b[0m",
       "UNTITLED.BBS", 2},
      {"empty", "", "", "UNTITLED.BBS", 0},
  };
  for (const auto& c : cases) {
    StringSink out;
    AnsFileWriter writer(out, "UNTITLED.BBS", "20261213");
    ParseBoardCodes(c.display, writer);
    const std::string& ans = out.bytes();
    ASSERT_EQ(ans.size(), c.screen.size() + 1 + kSauceSize) << c.name;
    EXPECT_EQ(ans.substr(0, c.screen.size()), c.screen) << c.name;
    EXPECT_EQ(ans.substr(c.screen.size()),
              SauceTail({c.title, "20261213", c.screen.size(), c.lines}))
        << c.name;
  }
}

}  // namespace
}  // namespace quorl
