#include "display/sgr_lines.h"

#include <cassert>
#include <cstring>

namespace quorl {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

}  // namespace

SgrLines::SgrLines(FormBuffer& out, SgrFunction sgr, std::string_view line_break)
    : out_(out), sgr_(sgr), lineEndSize_(kReset.size() + line_break.size()) {
  assert(lineEndSize_ <= sizeof lineEnd_);
  std::memcpy(lineEnd_, kReset.data(), kReset.size());
  std::memcpy(lineEnd_ + kReset.size(), line_break.data(), line_break.size());
}

void SgrLines::ShowColour() {
  shown_ = colour_;
  if (!colour_) {
    out_.Put(kReset);
    return;
  }
  out_.Written(sgr_(*colour_, out_.Room(kMaxSgr)));
}

void SgrLines::ClearScreen() {
  lineStarted_ = true;
  out_.Put(kClearScreen);
}

void SgrLines::LineEnd() {
  out_.Put(std::string_view(lineEnd_, lineEndSize_));
  shown_.reset();
  lineStarted_ = false;
}

void SgrLines::Finish() {
  // ClearScreen starts a line too, so a clear screen without text still gets its reset, and an
  // empty file gets no bytes.
  if (lineStarted_) out_.Put(kReset);
  lineStarted_ = false;
  out_.HandOn();
}

}  // namespace quorl
