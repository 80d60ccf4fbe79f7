#include "display/html_page_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "display/byte_runs.h"
#include "display/cp437.h"
#include "display/html_text.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

constexpr std::size_t kColumns = 80;
constexpr char kHex[] = "0123456789ABCDEF";

// The sixteen colours of a VGA text screen, in the PC palette's order.
constexpr std::string_view kPalette[16] = {
    "#000", "#00A", "#0A0", "#0AA", "#A00", "#A0A", "#A50", "#AAA",
    "#555", "#55F", "#5F5", "#5FF", "#F55", "#F5F", "#FF5", "#FFF",
};

// A byte's UTF-8, as the VGA font draws it and escaped for HTML (at most six
// bytes), and its size, in eight bytes that are copied as one.
struct PackedHtml {
  char bytes[7];
  std::uint8_t size;
};
static_assert(sizeof(PackedHtml) == 8);

constexpr std::string_view HtmlGlyph(unsigned char byte) {
  const std::string_view entity = HtmlEntity(byte);
  return entity.empty() ? cp437::Glyph(byte) : entity;
}

constexpr std::array<PackedHtml, 256> kHtmlGlyphs = [] {
  std::array<PackedHtml, 256> glyphs{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view glyph = HtmlGlyph(static_cast<unsigned char>(byte));
    for (std::size_t i = 0; i < glyph.size(); ++i) glyphs[byte].bytes[i] = glyph[i];
    glyphs[byte].size = static_cast<std::uint8_t>(glyph.size());
  }
  return glyphs;
}();

// The most bytes PutEscaped writes for `size` bytes: six a byte and two
// more, written past the last glyph and not counted.
constexpr std::size_t EscapedRoom(std::size_t size) {
  return 6 * size + 2;
}

// Writes `cp437` escaped at `out`, which has EscapedRoom(cp437.size())
// bytes of room; returns the end.
char* PutEscaped(char* out, std::string_view cp437) {
  // Printable ASCII that needs no escape stands for itself: a run of it is
  // copied at once.
  return PutRunsAndPieces<kNotAscii | kMarkup>(out, cp437, kHtmlGlyphs);
}

// Writes `cp437` escaped into `out`, in pieces that fit it. With `kinds`
// (ByteKind bits: what its bytes may be), a text that needs no escape is
// copied without a look at its bytes.
void PutEscaped(FormBuffer& out, std::string_view cp437, std::uint8_t kinds = kNotAscii | kMarkup) {
  if ((kinds & (kNotAscii | kMarkup)) == 0) return out.Put(cp437);
  constexpr std::size_t kPiece = (FormBuffer::kSize - 2) / 6;
  static_assert(EscapedRoom(kPiece) <= FormBuffer::kSize);
  while (!cp437.empty()) {
    const std::string_view piece = cp437.substr(0, kPiece);
    out.Written(PutEscaped(out.Room(EscapedRoom(piece.size())), piece));
    cp437.remove_prefix(piece.size());
  }
}

std::string StyleSheet(PageWidth width) {
  // Coloured runs are inline blocks so that their background fills the
  // whole row, without gaps between rows.
  std::string css =
      "body{margin:0;background:#000}\n"
      "pre{margin:0;padding:0;width:80ch;color:#AAA;background:#000;font:" +
      // Fitting the screen, the 80 columns are at 16px where there is room,
      // else as large as fits (a character is about 0.6 of the font's size).
      std::string(width == PageWidth::kFitsTheScreen ? "min(16px,2.07vw)" : "16px") +
      "/normal \"DejaVu Sans Mono\",\"Liberation Mono\",monospace}\n"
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
  explicit EscapingSink(FormBuffer& out) : out_(out) {}
  void Append(std::string_view cp437) override { PutEscaped(out_, cp437); }

 private:
  FormBuffer& out_;
};

}  // namespace

HtmlPageWriter::HtmlPageWriter(ByteSink& out, std::string_view title, std::size_t clearScreens,
                               PageWidth width)
    : HtmlPageWriter(
          out, [title](ByteSink& sink) { sink.Append(title); }, clearScreens, width) {}

HtmlPageWriter::HtmlPageWriter(ByteSink& out, const std::function<void(ByteSink&)>& write_title,
                               std::size_t clearScreens, PageWidth width)
    : out_(out), clearsToSkip_(clearScreens) {
  // A line break right after <pre> is not part of its text, so the first
  // screen line is kept even when it is empty.
  out_.Put(
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width");
  if (width == PageWidth::kFitsTheScreen) out_.Put(", initial-scale=1");
  out_.Put(
      "\">\n"
      "<title>");
  EscapingSink title(out_);
  write_title(title);
  out_.Put("</title>\n<style>\n");
  out_.Put(StyleSheet(width));
  out_.Put(
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<pre>\n");
  out_.HandOn();
}

void HtmlPageWriter::TextOfKinds(std::string_view cp437, std::uint8_t kinds) {
  if (clearsToSkip_ > 0) return;
  if (runOpen_ && runColour_ != colour_) CloseRun();
  while (!cp437.empty()) {
    if (column_ == kColumns) {
      CloseRun();
      out_.Put("\n");
      column_ = 0;
    }
    if (!runOpen_) {
      if (colour_) {
        // The constant part copied whole and the two digits set in place:
        // bytes stored one by one and then copied as words cost the
        // processor a stall each time.
        static constexpr char kSpan[] = "<span class=\"f0 b0\">";
        static_assert(kSpan[14] == '0' && kSpan[17] == '0', "the two digits' places");
        char* span = out_.Room(sizeof kSpan - 1);
        std::memcpy(span, kSpan, sizeof kSpan - 1);
        span[14] = kHex[colour_->foreground];
        span[17] = kHex[colour_->background];
        out_.Written(span + sizeof kSpan - 1);
      }
      runOpen_ = true;
      runColour_ = colour_;
    }
    const std::size_t n = std::min(cp437.size(), kColumns - column_);
    PutEscaped(out_, cp437.substr(0, n), kinds);
    column_ += n;
    cp437.remove_prefix(n);
  }
}

void HtmlPageWriter::ClearScreen() {
  if (clearsToSkip_ > 0) {
    if (--clearsToSkip_ > 0) return;
  } else {
    // A clear that the survey did not count: what is written stays.
    CloseRun();
    out_.HandOn();
  }
  column_ = 0;
}

void HtmlPageWriter::LineEnd() {
  if (clearsToSkip_ > 0) return;
  CloseRun();
  out_.Put("\n");
  column_ = 0;
}

void HtmlPageWriter::Finish() {
  CloseRun();
  out_.Put(
      "</pre>\n"
      "</body>\n"
      "</html>\n");
  out_.HandOn();
}

void HtmlPageWriter::CloseRun() {
  if (!runOpen_) return;
  runOpen_ = false;
  if (runColour_) out_.Put("</span>");
}

void HtmlPageWriter::ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) {
  SetColour(colour);
  TextOfKinds(cp437, kinds);
}

}  // namespace quorl
