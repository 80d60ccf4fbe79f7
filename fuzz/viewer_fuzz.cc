// quorlview's board-code parser and its text forms (terminal, .ANS, page) on
// arbitrary bytes. A screen without display codes, CRs, markers or the
// end-of-file mark keeps every byte of the file; a file read in two pieces,
// split anywhere, gives the tokens of the whole; the terminal form holds no
// control byte but its own sequences' ESC and the line breaks; every form
// (display_form.h) is the same, read whole or in pieces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/ans_file_writer.h"
#include "display/board_code_parser.h"
#include "display/display_form.h"
#include "display/html_page_writer.h"
#include "display/screen_survey.h"
#include "display/terminal_writer.h"
#include "fuzz/fuzz_input.h"

using quorl::fuzz::Check;

namespace {

// Every token, written out so that two streams compare as strings.
class Recorder final : public quorl::DisplayWriter {
 public:
  void Text(std::string_view cp437) override {
    FlushHidden();
    text_.append(cp437);
  }
  void SetColour(quorl::Colour colour) override {
    Flush();
    tokens += "<colour " + std::to_string(colour.background) + " " +
              std::to_string(colour.foreground) + ">";
  }
  void ClearScreen() override {
    Flush();
    tokens += "<cls>";
  }
  void LineEnd() override {
    Flush();
    tokens += "<end>";
    plain += '\n';
  }
  void Hidden(std::string_view bytes) override {
    FlushText();
    hidden_.append(bytes);
  }
  void Finish() override {
    Flush();
    tokens += "<finish>";
  }

  std::string tokens;
  std::string plain;  // text and line ends only

 private:
  // Text and hidden tokens may split anywhere: a run of them is one.
  void Flush() {
    FlushText();
    FlushHidden();
  }
  void FlushText() {
    if (text_.empty()) return;
    tokens += "<text " + text_ + ">";
    plain += text_;
    text_.clear();
  }
  void FlushHidden() {
    if (hidden_.empty()) return;
    tokens += "<hidden " + hidden_ + ">";
    hidden_.clear();
  }
  std::string text_;
  std::string hidden_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  Recorder whole;
  quorl::ParseBoardCodes(bytes, whole);
  Recorder pieces;
  quorl::BoardCodeParser parser(pieces);
  const std::size_t split = size == 0 ? 0 : data[0] % size;
  if (parser.Feed(bytes.substr(0, split))) parser.Feed(bytes.substr(split));
  parser.Finish();
  Check(pieces.tokens == whole.tokens, "a file read in pieces reads differently");

  if (bytes.find_first_of(std::string_view("@\r\x14\x1A", 4)) == std::string_view::npos &&
      !quorl::IsRipFile(bytes)) {
    Check(whole.plain == bytes, "plain text is not shown as written");
  }

  quorl::StringSink terminal;
  quorl::TerminalWriter terminal_writer(terminal);
  quorl::ParseBoardCodes(bytes, terminal_writer);
  const std::string& shown = terminal.bytes();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    Check(c >= 0x20 || c == '\n' || (c == 0x1b && shown.compare(i, 2, "\x1b[") == 0),
          "a control byte of the file reaches the terminal");
    Check(c != 0x7f, "DEL reaches the terminal");
  }

  quorl::StringSink ans;
  quorl::AnsFileWriter ans_writer(ans, "FUZZ", "");
  quorl::ParseBoardCodes(bytes, ans_writer);

  quorl::ScreenSurvey survey;
  quorl::ParseBoardCodes(bytes, survey);
  quorl::StringSink page;
  quorl::HtmlPageWriter page_writer(page, survey.title(), survey.clearScreens());
  quorl::ParseBoardCodes(bytes, page_writer);
  Check(page.bytes().ends_with("</pre>\n</body>\n</html>\n"), "the page does not end");

  for (std::string_view name : quorl::kDisplayFormNames) {
    const quorl::DisplayForm form = *quorl::DisplayFormNamed(name);
    quorl::FormOptions options;
    options.clearScreens = survey.clearScreens();
    quorl::StringSink from_whole;
    quorl::ParseBoardCodes(bytes, *quorl::NewFormWriter(form, from_whole, options));
    quorl::StringSink from_pieces;
    const auto writer = quorl::NewFormWriter(form, from_pieces, options);
    quorl::BoardCodeParser form_parser(*writer);
    if (form_parser.Feed(bytes.substr(0, split))) form_parser.Feed(bytes.substr(split));
    form_parser.Finish();
    Check(from_whole.bytes() == from_pieces.bytes(),
          "a form read in pieces is written differently");
  }
  return 0;
}
