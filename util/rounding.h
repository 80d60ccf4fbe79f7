#ifndef QUORL_UTIL_ROUNDING_H_
#define QUORL_UTIL_ROUNDING_H_

#include <string>
#include <string_view>

#include "util/fatal_error.h"
#include "util/number.h"

namespace quorl {

// The general path of ToInteger, for values that are not whole.
int RoundToInteger(Number value, Location where, std::string_view what);

// A number used as a table index, a table size or a count of blanks: rounded
// to the nearest integer, halfway values to the even neighbour (2.5 gives 2,
// 3.5 gives 4). A result outside -32768 to 32767 is the fatal error
// "Overflow", reported at `where`; `what` names the value for the operator.
inline int ToInteger(Number value, Location where, std::string_view what = "a number") {
  if (value >= -32768.0f && value <= 32767.0f) {
    const int whole = static_cast<int>(value);
    if (static_cast<Number>(whole) == value) return whole;  // already whole
  }
  return RoundToInteger(value, where, what);
}

// `x` (0 or more, below 2^31) to the nearest whole number, halves upwards,
// as lround rounds it; without the maths library, which every run would
// otherwise load for it.
inline int RoundedHalfAway(double x) {
  const int whole = static_cast<int>(x);
  return x - whole >= 0.5 ? whole + 1 : whole;
}

// A number as the operator reads it in a message: "40000", "1E+10", "-.5",
// followed by the integer it rounds to when that differs: "3.5 (rounded 4)".
std::string ValueText(Number value);

}  // namespace quorl

#endif  // QUORL_UTIL_ROUNDING_H_
