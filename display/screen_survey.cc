#include "display/screen_survey.h"

#include "util/ascii.h"

namespace quorl {
namespace {

// A character the title keeps; any other byte is a blank.
bool IsPrintable(char c) {
  return c > ' ' && c < '\x7f';
}

}  // namespace

void ScreenSurvey::Text(std::string_view cp437) {
  if (titleFound_) return;
  for (char c : cp437) {
    lineHasWord_ = lineHasWord_ || IsAsciiLetterOrDigit(c);
    if (title_.size() == kScreenTitleLimit) {
      titleCut_ = titleCut_ || IsPrintable(c);
      continue;
    }
    if (IsPrintable(c)) {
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
    titleCut_ = false;
    // Without a title the number ends past the last line, so the title writer writes nothing.
    ++line_;
  }
}

void ScreenTitleWriter::Text(std::string_view cp437) {
  if (line_ != titleLine_) return;
  piece_.clear();
  for (char c : cp437) {
    if (IsPrintable(c)) {
      if (blank_) piece_.push_back(' ');
      piece_.push_back(c);
      started_ = true;
      blank_ = false;
    } else {
      // Blanks before the first character are dropped, and trailing ones stay pending and
      // unwritten.
      blank_ = started_;
    }
  }
  out_.Append(piece_);
}

}  // namespace quorl
