#include "display/html_page_writer.h"

#include <algorithm>
#include <array>

#include "display/cp437.h"

namespace quorl {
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
    switch (static_cast<char>(i)) {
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
        glyphs[i] = Cp437Glyph(static_cast<unsigned char>(i));
    }
  }
  return glyphs;
}

void AppendEscaped(std::string_view cp437, std::string& html) {
  static const std::array<std::string, 256> glyphs = MakeGlyphs();
  size_t i = 0;
  while (i < cp437.size()) {
    // Printable ASCII that needs no escape stands for itself: a run of it is
    // copied at once.
    size_t run = i;
    while (run < cp437.size() && cp437[run] >= 0x20 && cp437[run] < 0x7F && cp437[run] != '<' &&
           cp437[run] != '>' && cp437[run] != '&' && cp437[run] != '"' && cp437[run] != '\'') {
      ++run;
    }
    html.append(cp437.substr(i, run - i));
    if (run == cp437.size()) break;
    html += glyphs[static_cast<unsigned char>(cp437[run])];
    i = run + 1;
  }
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

// Passes on what it is given, escaped for the page.
class EscapingSink final : public ByteSink {
 public:
  explicit EscapingSink(ByteSink& out) : out_(out) {}
  void Append(std::string_view cp437) override {
    html_.clear();
    AppendEscaped(cp437, html_);
    out_.Append(html_);
  }

 private:
  ByteSink& out_;
  std::string html_;
};

}  // namespace

HtmlPageWriter::HtmlPageWriter(ByteSink& out, std::string_view title, std::size_t clearScreens)
    : HtmlPageWriter(
          out, [title](ByteSink& sink) { sink.Append(title); }, clearScreens) {}

HtmlPageWriter::HtmlPageWriter(ByteSink& out, const std::function<void(ByteSink&)>& write_title,
                               std::size_t clearScreens)
    : out_(out), clearsToSkip_(clearScreens) {
  // A line break right after <pre> is not part of its text, so the first
  // screen line is kept even when it is empty.
  html_ =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n"
      "<title>";
  Flush();
  EscapingSink title(out_);
  write_title(title);
  html_ = "</title>\n<style>\n" + StyleSheet() +
          "</style>\n"
          "</head>\n"
          "<body>\n"
          "<pre>\n";
  Flush();
}

void HtmlPageWriter::Text(std::string_view cp437) {
  if (clearsToSkip_ > 0) return;
  if (runOpen_ && runColour_ != colour_) CloseRun();
  while (!cp437.empty()) {
    if (column_ == kColumns) {
      CloseRun();
      html_ += '\n';
      column_ = 0;
    }
    if (!runOpen_) {
      if (colour_) {
        const char span[] = {'<', 's', 'p',
                             'a', 'n', ' ',
                             'c', 'l', 'a',
                             's', 's', '=',
                             '"', 'f', kHex[colour_->foreground],
                             ' ', 'b', kHex[colour_->background],
                             '"', '>'};
        html_.append(span, sizeof span);
      }
      runOpen_ = true;
      runColour_ = colour_;
    }
    const std::size_t n = std::min(cp437.size(), kColumns - column_);
    AppendEscaped(cp437.substr(0, n), html_);
    column_ += n;
    cp437.remove_prefix(n);
  }
  Flush();
}

void HtmlPageWriter::ClearScreen() {
  if (clearsToSkip_ > 0) {
    if (--clearsToSkip_ > 0) return;
  } else {
    // A clear that the survey did not count: what is written stays.
    CloseRun();
    Flush();
  }
  column_ = 0;
}

void HtmlPageWriter::LineEnd() {
  if (clearsToSkip_ > 0) return;
  CloseRun();
  html_ += '\n';
  column_ = 0;
  Flush();
}

void HtmlPageWriter::Finish() {
  CloseRun();
  html_ +=
      "</pre>\n"
      "</body>\n"
      "</html>\n";
  Flush();
}

void HtmlPageWriter::CloseRun() {
  if (!runOpen_) return;
  runOpen_ = false;
  if (runColour_) html_ += "</span>";
}

void HtmlPageWriter::Flush() {
  out_.Append(html_);
  html_.clear();
}

}  // namespace quorl
