#include "display/html_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

TEST(HtmlTextTest, EntitiesForMarkupAlone) {
  std::string escaped;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view entity = HtmlEntity(static_cast<unsigned char>(byte));
    if (!entity.empty())
      escaped += std::string(1, static_cast<char>(byte)) + "=" + std::string(entity) + " ";
  }
  EXPECT_EQ(escaped, "\"=&quot; &=&amp; '=&#39; <=&lt; >=&gt; ");
}

TEST(HtmlTextTest, TextStaysText) {
  const struct {
    std::string text;
    size_t most;
    std::string html;
  } cases[] = {
      {"", 5, ""},
      {"a<b>&\"'", 100, "a&lt;b&gt;&amp;&quot;&#39;"},
      {"\x01\x7F", 100, "\u263A\u2302"},
      {"\xC2\x9B\xE2\x80\xAE", 100, "\uFFFD\uFFFD"},
      {"\xC0\xBC", 100, "\uFFFD\uFFFD"},
      {"\u00E9\u00E9\u00E9", 2, "\u00E9\u00E9\u2026"},
      {"abc", 3, "abc"},
      {"abcd", 0, "\u2026"},
  };
  for (const auto& c : cases) {
    std::string html = "<p>";
    AppendHtmlText(c.text, html, c.most);
    EXPECT_EQ(html, "<p>" + c.html) << c.text;
  }
}

}  // namespace
}  // namespace quorl
