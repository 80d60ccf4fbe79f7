#ifndef QUORL_UTIL_FORMAT_NUMBER_H_
#define QUORL_UTIL_FORMAT_NUMBER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "util/number.h"

namespace quorl {

// The text form of a number: the sign position (a blank, or "-" for negative
// values) and at most seven significant digits, rounded half-up from the
// exact decimal value, in fixed form (" 12", " .5", "-1") or exponent form
// (" 1E+07", " 1.234568E+07", " 1E-08").
std::string FormatNumber(Number value);

// The longest number text ("-1.234568E+07" and the like) fits in this many bytes.
inline constexpr size_t kMaxNumberText = 16;

// The two digits of `n` (0 to 99): "07", "42".
inline std::string_view TwoDigits(unsigned n) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  return std::string_view(kPairs + 2 * n, 2);
}

// The same text written to `out`, which has room for kMaxNumberText bytes;
// returns its length.
size_t FormatNumberTo(Number value, char* out);

}  // namespace quorl

#endif  // QUORL_UTIL_FORMAT_NUMBER_H_
