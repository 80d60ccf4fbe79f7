#include "viewer/html_page.h"

#include <algorithm>
#include <array>
#include <optional>

#include "viewer/cp437.h"

namespace quorlview {
namespace {

constexpr std::size_t kColumns = 80;
constexpr char kHex[] = "0123456789ABCDEF";

// The sixteen colours of a VGA text screen, in the PC palette's order.
constexpr std::string_view kPalette[16] = {
    "#000", "#00A", "#0A0", "#0AA", "#A00", "#A0A", "#A50", "#AAA",
    "#555", "#55F", "#5F5", "#5FF", "#F55", "#F5F", "#FF5", "#FFF",
};

// UTF-8 for each CP437 byte, as the VGA font draws it and escaped for HTML.
std::array<std::string, 256> MakeGlyphs() {
  std::array<std::string, 256> glyphs;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const char byte = static_cast<char>(i);
    switch (byte) {
      case '<':
        glyphs[i] = "&lt;";
        break;
      case '>':
        glyphs[i] = "&gt;";
        break;
      case '&':
        glyphs[i] = "&amp;";
        break;
      case '"':
        glyphs[i] = "&quot;";
        break;
      case '\'':
        glyphs[i] = "&#39;";
        break;
      default:
        glyphs[i] = Cp437GlyphsToUtf8(std::string_view(&byte, 1));
    }
  }
  return glyphs;
}

std::string Escape(std::string_view cp437) {
  static const std::array<std::string, 256> glyphs = MakeGlyphs();
  std::string html;
  for (char c : cp437) html += glyphs[static_cast<unsigned char>(c)];
  return html;
}

std::string StyleSheet() {
  // Coloured runs are inline blocks so that their background fills the
  // whole row, without gaps between rows.
  std::string css =
      "body{margin:0;background:#000}\n"
      "pre{margin:0;padding:0;width:80ch;color:#AAA;background:#000;"
      "font:16px/normal \"DejaVu Sans Mono\",\"Liberation Mono\",monospace}\n"
      "pre span{display:inline-block;vertical-align:top}\n";
  for (int i = 0; i < 16; ++i) {
    css += std::string(".f") + kHex[i] + "{color:" + std::string(kPalette[i]) + "}";
    css += std::string(".b") + kHex[i] + "{background:" + std::string(kPalette[i]) + "}\n";
  }
  return css;
}

// The <pre> block's contents.
std::string Body(const Screen& screen) {
  std::string body;
  std::size_t column = 0;
  for (const Line& line : screen.lines) {
    for (const Segment& segment : line.segments) {
      if (segment.kind == Segment::Kind::kClearScreen) {
        body.clear();
        column = 0;
        continue;
      }
      std::string_view text = segment.text;
      while (!text.empty()) {
        if (column == kColumns) {
          body += '\n';
          column = 0;
        }
        const std::size_t n = std::min(text.size(), kColumns - column);
        if (segment.colour) {
          body += std::string("<span class=\"f") + kHex[segment.colour->foreground] + " b" +
                  kHex[segment.colour->background] + "\">";
        }
        body += Escape(text.substr(0, n));
        if (segment.colour) body += "</span>";
        column += n;
        text.remove_prefix(n);
      }
    }
    if (line.endsWithBreak) {
      body += '\n';
      column = 0;
    }
  }
  return body;
}

}  // namespace

std::string RenderHtmlPage(const Screen& screen, std::string_view title) {
  // A line break right after <pre> is not part of its text, so the first
  // screen line is kept even when it is empty.
  return "<!DOCTYPE html>\n"
         "<html lang=\"en\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width\">\n"
         "<title>" +
         Escape(title) +
         "</title>\n"
         "<style>\n" +
         StyleSheet() +
         "</style>\n"
         "</head>\n"
         "<body>\n"
         "<pre>\n" +
         Body(screen) +
         "</pre>\n"
         "</body>\n"
         "</html>\n";
}

}  // namespace quorlview
