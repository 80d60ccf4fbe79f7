#include "display/ans_file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "display/board_code_parser.h"
#include "display/sauce.h"

namespace quorl {
namespace {

// The .ANS file keeps the screen's characters, but for those a board would
// read as codes (an ESC of the text is a ?); its SAUCE record counts what
// came before it.
TEST(AnsFileWriter, SauceRecordDescribesTheScreen) {
  const struct {
    const char* name;
    std::string display;
    std::string screen;  // what comes before the 0x1A
    std::string title;
    std::size_t lines;
  } cases[] = {
      {"titled", "\xDA\xBF\r\n@4F@ Doors \x1b[1m\r\n",
       "\xDA\xBF\x1b[0m\r\n\x1b[0;1;37;41m Doors ?[1m\x1b[0m\r\n", "Doors ?[1m", 2},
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

// Without SAUCE (for WWIV, which shows the record as text) the file ends with
// its last line: no 0x1A, no record.
TEST(AnsFileWriter, WithoutSauce) {
  StringSink out;
  AnsFileWriter writer(out, "UNTITLED.BBS", "20261213", "", false);
  ParseBoardCodes("@CLS@@4F@ Doors\r\n\xC0\xD9", writer);
  EXPECT_EQ(out.bytes(),
            "\x1b[2J\x1b[H\x1b[0;1;37;41m Doors\x1b[0m\r\n\x1b[0;1;37;41m\xC0\xD9\x1b[0m");
}

}  // namespace
}  // namespace quorl
