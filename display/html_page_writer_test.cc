/*
 * Checks the page form end to end by parsing display strings with board codes and comparing the
 * HTML that comes out. One table of cases looks only at what lies inside the pre block, so it does
 * not depend on the style sheet or head. A second test covers what surrounds the block: title,
 * colour rules and closing tags.
 */
#include "display/html_page_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "display/board_code_parser.h"
#include "display/screen_survey.h"

namespace quorl {
namespace {

using namespace std::string_literals;

// The page of a display file: a survey, then the page.
std::string Page(std::string_view display, std::string_view title) {
  ScreenSurvey survey;
  // The writer must be told at construction how many clear screens to skip, so the same bytes are
  // parsed twice, first only to count them.
  ParseBoardCodes(display, survey);
  StringSink out;
  HtmlPageWriter writer(out, title, survey.clearScreens());
  ParseBoardCodes(display, writer);
  // Nothing here calls Finish, so the closing tags are in these bytes only if the parse itself
  // ends with it.
  return out.bytes();
}

// What the page's <pre> block holds.
std::string PreOf(const std::string& page) {
  const std::size_t start = page.find("<pre>\n");
  const std::size_t end = page.find("</pre>");
  if (start == std::string::npos || end == std::string::npos) return "(no pre)";
  // The 6 is the length of the opening tag with its line break. Screen text cannot end the block
  // early, since its < is written as &lt;.
  return page.substr(start + 6, end - start - 6);
}

TEST(HtmlPageWriter, ScreenInThePreBlock) {
  // 165 columns make rows of 80, 80 and 5. The writer breaks a row only when more text arrives at
  // column 80, so exactly 80 characters and a line end give one break, not two.
  const std::string long_line = std::string(80, 'a') + std::string(85, 'b');
  const struct {
    const char* name;
    // A std::string keeps the NUL that ends the control byte case.
    std::string display;
    // Codes give the background first and classes the foreground first: @4F@ becomes "fF b4". A
    // colour set before a clear screen still holds after it, though the text there is dropped.
    std::string pre;
  } cases[] = {
      {"no colour set", "ab\r\n", "ab\n"},
      {"colours as classes", "@4F@ab@71@c\r\n",
       "<span class=\"fF b4\">ab</span><span class=\"f1 b7\">c</span>\n"},
      {"bright background", "@9E@x", "<span class=\"fE b9\">x</span>"},
      {"first line empty", "\r\nx\r\n", "\nx\n"},
      {"box characters", "\xDA\xC4\xBF", "┌─┐"},
      {"markup characters are text", "<b>&amp;\"'", "&lt;b&gt;&amp;amp;&quot;&#39;"},
      {"control bytes as the VGA font draws them", "\x01\x1b[0m\x7f"s + '\0', "☺←[0m⌂ "},
      {"unknown codes stay", "@USER@", "@USER@"},
      {"clear screen drops what came before", "old\r\n@0F@ol@CLS@new",
       "<span class=\"fF b0\">new</span>"},
      {"long lines go on in the next row", long_line + "\r\nc",
       std::string(80, 'a') + "\n" + std::string(80, 'b') + "\n" + "bbbbb\nc"},
      {"a full row breaks once", std::string(80, 'a') + "\r\nb", std::string(80, 'a') + "\nb"},
      {"a run split by the row end", "@1F@" + std::string(79, ' ') + "xy",
       "<span class=\"fF b1\">" + std::string(79, ' ') +
           "x</span>\n<span class=\"fF b1\">y</span>"},
      {"empty file", "", ""},
      {"a run goes on across codes that change nothing", "@4F@a@@07@@4F@b",
       "<span class=\"fF b4\">a@b</span>"},
      {"only the last clear screen counts", "a@CLS@b\r\nc@CLS@@1F@d\r\ne",
       "<span class=\"fF b1\">d</span>\n<span class=\"fF b1\">e</span>"},
      {"RIP markers take no place",
       "!|1K\r\n@71@0\x14"
       "177\x14 ",
       "<span class=\"f1 b7\">07 </span>"},
      {"a run starts again after a clear", "@1F@a@CLS@b", "<span class=\"fF b1\">b</span>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreOf(Page(c.display, "T")), c.pre) << c.name;
  }
}

TEST(HtmlPageWriter, SelfContainedPageWithTitle) {
  const std::string page = Page("@0F@x", "Door Usage <Statistics> & \"more\"");
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                       "<meta charset=\"utf-8\">\n"))
      << page;
  EXPECT_NE(page.find("<title>Door Usage &lt;Statistics&gt; &amp; &quot;more&quot;</title>"),
            std::string::npos);
  // Both rules for a digit stand on one line, foreground then background.
  EXPECT_NE(page.find(".fF{color:#FFF}.bF{background:#FFF}"), std::string::npos);
  EXPECT_NE(page.find(".f6{color:#A50}.b6{background:#A50}"), std::string::npos);
  // Each of these would show the page loading or pointing to something outside itself.
  for (const char* outside : {"<script", "<link", "<img", "url(", "@import", "http", "src="}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_TRUE(page.ends_with("</pre>\n</body>\n</html>\n"));
}

}  // namespace
}  // namespace quorl
