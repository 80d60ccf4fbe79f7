/*
 * Expands lone LFs into the line end chosen at construction.
 */
#include "util/line_ends.h"

namespace quorl {

void ConsoleLineEnds::Append(std::string_view bytes) {
  if (lineEnd_ == "\n" || bytes.empty()) {
    out_.Append(bytes);
    return;
  }
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  for (const char c : bytes) {
    if (c == '\n' && !afterCr_) {
      text += lineEnd_;
    } else {
      text += c;
    }
    // Outlives the call: "a\r" and then "\nb" still gives "a\r\nb".
    afterCr_ = c == '\r';
  }
  out_.Append(text);
}

}  // namespace quorl
