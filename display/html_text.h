// Text in HTML: the one rule by which the door lists' page and quorlstat's
// web page escape what they show.
#ifndef QUORL_DISPLAY_HTML_TEXT_H_
#define QUORL_DISPLAY_HTML_TEXT_H_

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace quorl {

// The character reference HTML needs in text and in a quoted attribute for
// `byte` ("&lt;" for '<', likewise '>', '&', '"' and '\''), or an empty
// view for a byte that stands for itself.
constexpr std::string_view HtmlEntity(unsigned char byte) {
  switch (byte) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return {};
  }
}

// Appends `utf8` to `html` as text: escaped (HtmlEntity), a control byte as
// the picture the VGA font draws for it (U+263A for 0x01, as the door lists'
// page shows it), a character that could turn the page's text around (the C1
// controls, the marks and overrides of the text's direction, U+FFFE and
// U+FFFF) or a byte that is no UTF-8 as U+FFFD; cut after `most` characters
// with "…".
void AppendHtmlText(std::string_view utf8, std::string& html,
                    size_t most = std::numeric_limits<size_t>::max());

}  // namespace quorl

#endif  // QUORL_DISPLAY_HTML_TEXT_H_
