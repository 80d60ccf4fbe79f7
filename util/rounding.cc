#include "util/rounding.h"

#include <cmath>

#include "util/format_number.h"

namespace quorl {

std::string ValueText(Number value) {
  std::string text = FormatNumber(value);
  if (text[0] == ' ') text.erase(0, 1);
  Number rounded = std::nearbyint(value);
  if (rounded != value && rounded >= -32768.0f && rounded <= 32767.0f) {
    text += " (rounded " + std::to_string(static_cast<int>(rounded)) + ")";
  }
  return text;
}

int RoundToInteger(Number value, Location where, std::string_view what) {
  Number rounded = std::nearbyint(value);  // the default rounding mode: ties to even
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw FatalError(error_text::kOverflow, where,
                     std::string(what) + " is " + ValueText(value) + ", outside -32768 to 32767");
  }
  return static_cast<int>(rounded);
}

}  // namespace quorl
