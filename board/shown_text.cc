/*
 * Overwrites unsafe bytes one for one, so a text keeps its length and its other bytes.
 */
#include "board/shown_text.h"

#include <algorithm>

namespace quorl {

void ReplaceUnsafeBytes(std::string& text) {
  std::replace_if(text.begin(), text.end(), IsUnsafe, '?');
}

std::string_view ReplacedCopy(std::string_view text, std::string& scratch) {
  scratch.assign(text);
  ReplaceUnsafeBytes(scratch);
  // The view points into scratch and holds only until scratch is changed or destroyed.
  return scratch;
}

}  // namespace quorl
