#ifndef QUORL_UTIL_ROUNDING_H_
#define QUORL_UTIL_ROUNDING_H_

#include "util/fatal_error.h"
#include "util/number.h"

namespace quorl {

// The general path of ToInteger, for values that are not whole.
int RoundToInteger(Number value, Location where);

// A number used as a table index, a table size or a count of blanks: rounded
// to the nearest integer, halfway values to the even neighbour (2.5 gives 2,
// 3.5 gives 4). A result outside -32768 to 32767 is the fatal error
// "Overflow", reported at `where`.
inline int ToInteger(Number value, Location where) {
  if (value >= -32768.0f && value <= 32767.0f) {
    const int whole = static_cast<int>(value);
    if (static_cast<Number>(whole) == value) return whole;  // already whole
  }
  return RoundToInteger(value, where);
}

}  // namespace quorl

#endif  // QUORL_UTIL_ROUNDING_H_
