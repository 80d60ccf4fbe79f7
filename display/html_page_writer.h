// The web page form of a screen, for the board's web site.
#ifndef QUORL_DISPLAY_HTML_PAGE_WRITER_H_
#define QUORL_DISPLAY_HTML_PAGE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display/byte_runs.h"
#include "display/display_writer.h"
#include "display/form_buffer.h"
#include "util/byte_sink.h"

namespace quorl {

// One self-contained HTML5 page in UTF-8 (no scripts, no fonts, pictures or
// style sheets from elsewhere): the screen as a <pre> block 80 columns wide,
// in the sixteen VGA colours (classes fX for foreground X, bY for background
// Y; backgrounds 8-F bright, as in the other forms), every byte as the VGA
// font draws it and escaped, so that nothing in the file can become markup.
// Lines longer than 80 columns go on in the next row, as on the board's
// screen.
//
// The page's head is written at once, with `title` (CP437) as its <title>,
// or what `write_title` appends to the sink it is given.
// @CLS@ drops what came before it, so the page shows only what follows the
// screen's last one: `clearScreens` is how many the screen holds (see
// ScreenSurvey), and everything up to the last is left out.
//
// The page's width: the board's page keeps its 16-pixel font (kFixed: its
// bytes are what the board's web site has); quorlview's page fits the
// screen it is read on, a phone's too (kFitsTheScreen).
enum class PageWidth { kFixed, kFitsTheScreen };

class HtmlPageWriter final : public DisplayWriter {
 public:
  HtmlPageWriter(ByteSink& out, std::string_view title, std::size_t clearScreens,
                 PageWidth width = PageWidth::kFixed);
  HtmlPageWriter(ByteSink& out, const std::function<void(ByteSink&)>& write_title,
                 std::size_t clearScreens, PageWidth width = PageWidth::kFixed);

  void Text(std::string_view cp437) override { TextOfKinds(cp437, KindsOf(cp437)); }
  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override;
  void SetColour(Colour colour) override { colour_ = colour; }
  void ColouredText(Colour colour, std::string_view cp437, std::uint8_t kinds) override;
  void ClearScreen() override;
  void LineEnd() override;
  void Finish() override;

 private:
  void CloseRun();

  FormBuffer out_;  // handed on as it fills
  std::size_t clearsToSkip_;
  std::size_t column_ = 0;
  std::optional<Colour> colour_;  // in force; none until a code sets one
  // A run of text in one colour is one <span> per row.
  bool runOpen_ = false;
  std::optional<Colour> runColour_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_HTML_PAGE_WRITER_H_
