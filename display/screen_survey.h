// What a form must know of a screen before it writes the screen's first
// token: its title, and how often it clears.
#ifndef QUORL_DISPLAY_SCREEN_SURVEY_H_
#define QUORL_DISPLAY_SCREEN_SURVEY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "display/display_writer.h"

namespace quorl {

// The longest title kept; a longer one is cut.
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
  const std::string& title() const { return title_; }
  // The number of ClearScreen tokens so far.
  std::size_t clearScreens() const { return clearScreens_; }

 private:
  void EndLine();

  std::string title_;  // of the line being read, until the title is found
  bool lineHasWord_ = false;
  bool titleFound_ = false;
  std::size_t clearScreens_ = 0;
};

}  // namespace quorl

#endif  // QUORL_DISPLAY_SCREEN_SURVEY_H_
