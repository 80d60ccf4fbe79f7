#include "util/rounding.h"

#include <cmath>

#include "util/format_number.h"

namespace quorl {
namespace {

// `value` rounded to a whole number, halfway values to the even neighbour,
// as std::nearbyint rounds in the default rounding mode, but without the
// maths library: the programs need nothing else from it, and a run starts
// sooner when it is not loaded. From 2^23 on every Number is whole; below it,
// adding 2^23 leaves the sum no bits for a fraction, so the sum is the value
// rounded, and taking 2^23 away again is exact.
Number NearestWhole(Number value) {
  constexpr Number kAllWhole = 8388608.0f;            // 2^23
  if (!(std::fabs(value) < kAllWhole)) return value;  // whole already, or not a number
  const Number shift = std::copysign(kAllWhole, value);
  return std::copysign((value + shift) - shift, value);
}

}  // namespace

std::string ValueText(Number value) {
  std::string text = FormatNumber(value);
  if (text[0] == ' ') text.erase(0, 1);
  Number rounded = NearestWhole(value);
  if (rounded != value && rounded >= -32768.0f && rounded <= 32767.0f) {
    text += " (rounded " + std::to_string(static_cast<int>(rounded)) + ")";
  }
  return text;
}

int RoundToInteger(Number value, Location where, std::string_view what) {
  Number rounded = NearestWhole(value);
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) {
    throw FatalError(error_text::kOverflow, where,
                     std::string(what) + " is " + ValueText(value) + ", outside -32768 to 32767");
  }
  return static_cast<int>(rounded);
}

}  // namespace quorl
