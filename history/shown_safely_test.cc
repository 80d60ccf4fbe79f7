#include "history/shown_safely.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quorl {
namespace {

// One hostile text through each output's rule: what must not come out of it.
TEST(ShownSafelyTest, EachOutputsRuleDisarmsAHostileText) {
  const std::string cp437 = "=@X0F|07%UN\x01\x1b[2J\r\n\x7F<b>&'\"";
  const std::string utf8 = LogText(cp437) + "\xC2\x9B\xE2\x80\xAE\xFF";
  const struct {
    const char* output;
    std::function<std::string()> shown;
    std::string forbidden;  // bytes none of which may come out
  } cases[] = {
      {"board codes", [&] { return ShownBoardText(utf8); }, std::string("@\x01\x1b\r\n\x7F")},
      {"board forms",
       [&] {
         InertTextState state;
         return std::string(InertText(cp437, state));
       },
       std::string("@|\x01\x1b\r\n\x7F")},
      {"terminal", [&] { return ShownLogText(utf8); }, std::string("\x01\x1b\r\n\x7F\xFF")},
      {"web page",
       [&] {
         std::string html;
         AppendHtmlText(utf8, html);
         return html;
       },
       std::string("<>'\"\x01\x1b\r\n\x7F\xFF")},
      {"operator lines", [&] { return OnOneLine(cp437); }, std::string("\x01\x1b\r\n\x7F")},
  };
  for (const auto& c : cases) {
    const std::string shown = c.shown();
    EXPECT_EQ(shown.find_first_of(c.forbidden), std::string::npos) << c.output << ": " << shown;
  }
  // C1 controls and the turns of the text's direction leave neither the
  // terminal's text nor the page's.
  for (const std::string& shown : {ShownLogText(utf8), [&] {
                                     std::string html;
                                     AppendHtmlText(utf8, html);
                                     return html;
                                   }()}) {
    EXPECT_EQ(shown.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(shown.find("\xE2\x80\xAE"), std::string::npos);
  }
  // The spreadsheet's field starts with no formula.
  std::string field;
  AppendSpreadsheetField(ShownLogText(utf8), field);
  EXPECT_EQ(field.substr(0, 2), "\"'");
  // JSON: DEL and the C1 controls escaped.
  const std::string json = TerminalSafeJson("\"a\x7F\xC2\x9B\"");
  EXPECT_EQ(json, "\"a\\u007f\\u009b\"");
}

}  // namespace
}  // namespace quorl
