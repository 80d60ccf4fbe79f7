#include "display/html_text.h"

#include "display/cp437.h"
#include "util/utf8.h"

namespace quorl {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";     // U+2026

// Characters that take effect rather than show: the C1 controls, the
// marks and overrides of the text's direction, and the noncharacters
// U+FFFE and U+FFFF.
bool IsHiddenControl(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

void AppendHtmlText(std::string_view utf8, std::string& html, size_t most) {
  size_t shown = 0;
  for (size_t i = 0; i < utf8.size();) {
    if (shown++ == most) {
      html.append(kEllipsis);
      return;
    }
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      const std::string_view entity = HtmlEntity(byte);
      if (entity.empty()) {
        html += static_cast<char>(byte);
      } else {
        html.append(entity);
      }
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      html.append(Cp437Glyph(byte));
      ++i;
      continue;
    }
    const CodePoint point = DecodeUtf8At(utf8, i);
    if (point.length == 0) {
      html.append(kReplacement);
      ++i;
    } else {
      if (IsHiddenControl(point.value)) {
        html.append(kReplacement);
      } else {
        html.append(utf8.substr(i, point.length));
      }
      i += point.length;
    }
  }
}

}  // namespace quorl
