// What a form must know of a screen before it writes the screen's first
// token: its title, and how often it clears.
#ifndef QUORL_DISPLAY_SCREEN_SURVEY_H_
#define QUORL_DISPLAY_SCREEN_SURVEY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "display/display_writer.h"
#include "util/byte_sink.h"

namespace quorl {

// The longest title a survey keeps; a longer one is cut (ScreenTitleWriter
// writes it whole).
inline constexpr std::size_t kScreenTitleLimit = 256;

// A writer that only looks. The screen's title, for the .ANS file's SAUCE
// record and the web page, is the text of the first line that holds a letter
// or a digit (in a door list, the title box), with box characters and other
// bytes outside printable ASCII taken as blanks, runs of blanks as one, and
// the ends trimmed; it is empty when no line holds a letter or digit.
class ScreenSurvey final : public DisplayWriter {
 public:
  void Text(std::string_view cp437) override;
  void SetColour(Colour) override {}
  void ClearScreen() override { ++clearScreens_; }
  void LineEnd() override { EndLine(); }
  void Finish() override { EndLine(); }

  // True once the title's line has ended.
  bool titleFound() const { return titleFound_; }
  // The title, its first kScreenTitleLimit characters when it is longer.
  const std::string& title() const { return title_; }
  bool titleCut() const { return titleCut_; }
  // The title's line, 0 for the first.
  std::size_t titleLine() const { return line_; }
  // The number of ClearScreen tokens so far.
  std::size_t clearScreens() const { return clearScreens_; }

 private:
  void EndLine();

  std::string title_;  // of the line being read, until the title is found
  bool lineHasWord_ = false;
  bool titleFound_ = false;
  bool titleCut_ = false;
  std::size_t line_ = 0;
  std::size_t clearScreens_ = 0;
};

// Writes the title of line `line` (see ScreenSurvey::titleLine) to `out` as
// it goes by, however long it is: the survey's rules, a piece at a time.
class ScreenTitleWriter final : public DisplayWriter {
 public:
  ScreenTitleWriter(ByteSink& out, std::size_t line) : out_(out), titleLine_(line) {}

  void Text(std::string_view cp437) override;
  void SetColour(Colour) override {}
  void ClearScreen() override {}
  void LineEnd() override { ++line_; }

 private:
  ByteSink& out_;
  std::size_t titleLine_;
  std::size_t line_ = 0;
  bool started_ = false;
  bool blank_ = false;  // a blank to write before the next character
  std::string piece_;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_SCREEN_SURVEY_H_
