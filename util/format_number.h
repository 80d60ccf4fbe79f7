#ifndef QUORL_UTIL_FORMAT_NUMBER_H_
#define QUORL_UTIL_FORMAT_NUMBER_H_

#include <cstddef>
#include <string>

#include "util/number.h"

namespace quorl {

// The text form of a number: the sign position (a blank, or "-" for negative
// values) and at most seven significant digits, rounded half-up from the
// exact decimal value, in fixed form (" 12", " .5", "-1") or exponent form
// (" 1E+07", " 1.234568E+07", " 1E-08").
std::string FormatNumber(Number value);

// The longest number text ("-1.234568E+07" and the like) fits in this many bytes.
inline constexpr size_t kMaxNumberText = 16;

// The same text written to `out`, which has room for kMaxNumberText bytes;
// returns its length.
size_t FormatNumberTo(Number value, char* out);

}  // namespace quorl

#endif  // QUORL_UTIL_FORMAT_NUMBER_H_
