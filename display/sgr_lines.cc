#include "display/sgr_lines.h"

namespace quorl {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

}  // namespace

SgrLines::SgrLines(ByteSink& out, SgrFunction sgr, std::string_view line_break)
    : out_(out), sgr_(sgr), lineEnd_(std::string(kReset) + std::string(line_break)) {}

void SgrLines::BeforeText() {
  lineStarted_ = true;
  if (colour_ == shown_) return;
  shown_ = colour_;
  if (!colour_) {
    out_.Append(kReset);
    return;
  }
  scratch_.clear();
  sgr_(*colour_, scratch_);
  out_.Append(scratch_);
}

void SgrLines::ClearScreen() {
  lineStarted_ = true;
  out_.Append(kClearScreen);
}

void SgrLines::LineEnd() {
  out_.Append(lineEnd_);
  shown_.reset();
  lineStarted_ = false;
}

void SgrLines::Finish() {
  if (lineStarted_) out_.Append(kReset);
  lineStarted_ = false;
}

}  // namespace quorl
