#include "display/screen_survey.h"

namespace quorl {
namespace {

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void ScreenSurvey::Text(std::string_view cp437) {
  if (titleFound_) return;
  for (char c : cp437) {
    lineHasWord_ = lineHasWord_ || IsLetterOrDigit(c);
    if (title_.size() == kScreenTitleLimit) continue;
    if (c > ' ' && c < '\x7f') {
      title_.push_back(c);
    } else if (!title_.empty() && title_.back() != ' ') {
      title_.push_back(' ');
    }
  }
}

void ScreenSurvey::EndLine() {
  if (titleFound_) return;
  if (lineHasWord_) {
    titleFound_ = true;
    while (!title_.empty() && title_.back() == ' ') title_.pop_back();
  } else {
    title_.clear();
  }
}

}  // namespace quorl
