#include "display/display_form.h"

#include <cassert>
#include <utility>
#include <vector>

#include "display/ans_file_writer.h"
#include "display/ascii_writer.h"
#include "display/ctrl_a_writer.h"
#include "display/html_page_writer.h"
#include "display/pcboard_writer.h"
#include "display/pipe_writer.h"
#include "display/screen_survey.h"
#include "display/utf8_writer.h"

namespace quorl {
namespace {

// The web page of a screen whose title is not known yet: the tokens are held
// until the survey has found the title (or the look-ahead is used up, and
// the page is untitled), then the page starts and everything goes straight
// through.
class TitleSeekingPageWriter final : public DisplayWriter {
 public:
  TitleSeekingPageWriter(ByteSink& out, const FormOptions& options)
      : out_(out),
        untitled_(options.untitled),
        clearScreens_(options.clearScreens),
        pageWidth_(options.pageWidth) {}

  void TextOfKinds(std::string_view cp437, std::uint8_t kinds) override {
    if (page_) return page_->TextOfKinds(cp437, kinds);
    // The kinds are not kept with a held text; the replay uses the page's plain Text.
    Text(cp437);
  }
  void Text(std::string_view cp437) override {
    if (page_) return page_->Text(cp437);
    survey_.Text(cp437);
    if (!held_.empty() && held_.back().kind == Token::kText) {
      // A text in pieces is held as one, whatever its pieces.
      held_.back().text += cp437;
      heldBytes_ += cp437.size();
      // Only the size is checked here; a title the survey has found takes effect at the next token
      // that goes through Hold.
      if (heldBytes_ >= kTitleLookAheadBytes) StartPage();
      return;
    }
    Hold({Token::kText, std::string(cp437), {}});
  }
  void SetColour(Colour colour) override {
    if (page_) return page_->SetColour(colour);
    Hold({Token::kColour, {}, colour});
  }
  void ClearScreen() override {
    if (page_) return page_->ClearScreen();
    survey_.ClearScreen();
    Hold({Token::kClearScreen, {}, {}});
  }
  void LineEnd() override {
    if (page_) return page_->LineEnd();
    // The survey comes before Hold, which asks it whether this line end has settled the title.
    survey_.LineEnd();
    Hold({Token::kLineEnd, {}, {}});
  }
  void Finish() override {
    if (!page_) {
      // The survey must finish before StartPage asks for its title. A screen that ends early, even
      // an empty one, still gets its page here.
      survey_.Finish();
      StartPage();
    }
    page_->Finish();
  }

 private:
  struct Token {
    enum Kind { kText, kColour, kClearScreen, kLineEnd } kind;
    std::string text;
    Colour colour;
  };

  void Hold(Token token) {
    // The token's own size counts too, so colours and line ends without text also use up the
    // look-ahead. The limit is tested after adding, so one long text can pass it.
    heldBytes_ += token.text.size() + sizeof(Token);
    held_.push_back(std::move(token));
    if (survey_.titleFound() || heldBytes_ >= kTitleLookAheadBytes) StartPage();
  }

  void StartPage() {
    const std::string& title =
        survey_.titleFound() && !survey_.title().empty() ? survey_.title() : untitled_;
    page_ = std::make_unique<HtmlPageWriter>(out_, title, clearScreens_, pageWidth_);
    for (const Token& token : held_) {
      switch (token.kind) {
        case Token::kText:
          page_->Text(token.text);
          break;
        case Token::kColour:
          page_->SetColour(token.colour);
          break;
        case Token::kClearScreen:
          page_->ClearScreen();
          break;
        case Token::kLineEnd:
          page_->LineEnd();
          break;
      }
    }
    held_.clear();
    held_.shrink_to_fit();
  }

  ByteSink& out_;
  std::string untitled_;
  size_t clearScreens_;
  PageWidth pageWidth_;
  ScreenSurvey survey_;
  std::vector<Token> held_;
  size_t heldBytes_ = 0;
  // Null while tokens are being held; its being set is what switches the writer to forwarding.
  std::unique_ptr<HtmlPageWriter> page_;
};

}  // namespace

std::unique_ptr<DisplayWriter> NewFormWriter(DisplayForm form, ByteSink& out,
                                             const FormOptions& options) {
  switch (form) {
    case DisplayForm::kAnsi:
      return std::make_unique<AnsFileWriter>(out, options.untitled, options.date, options.title,
                                             options.sauce);
    case DisplayForm::kAscii:
      return std::make_unique<AsciiWriter>(out);
    case DisplayForm::kUtf8:
      return std::make_unique<Utf8Writer>(out);
    case DisplayForm::kHtml:
      if (options.title.empty()) return std::make_unique<TitleSeekingPageWriter>(out, options);
      return std::make_unique<HtmlPageWriter>(out, options.title, options.clearScreens,
                                              options.pageWidth);
    case DisplayForm::kCtrlA:
      return std::make_unique<CtrlAWriter>(out, options.onBrightBackgroundDropped);
    case DisplayForm::kPipe:
      return std::make_unique<PipeWriter>(out, options.pipeClear,
                                          options.onBrightBackgroundDropped);
    case DisplayForm::kPcboard:
      return std::make_unique<PcboardWriter>(out);
  }
  assert(false && "a form without a writer");
  return nullptr;
}

}  // namespace quorl
