#ifndef QUORL_UTIL_FORMAT_NUMBER_H_
#define QUORL_UTIL_FORMAT_NUMBER_H_

#include <cassert>
#include <cmath>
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
  assert(n < 100);
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  return std::string_view(kPairs + 2 * n, 2);
}

// The digits of a whole number below 10000000, written to `out`; returns
// their count.
size_t WholeDigitsTo(unsigned whole, char* out);
// The general path of FormatNumberTo, for any value: seven significant
// digits, rounded, in fixed or exponent form.
size_t FormatSevenDigitsTo(Number value, char* out);

// The same text written to `out`, which has room for kMaxNumberText bytes;
// returns its length.
inline size_t FormatNumberTo(Number value, char* out) {
  // The common case, a count: a whole number of at most seven digits.
  const float magnitude = std::fabs(value);
  if (magnitude < 1e7f) {
    const unsigned whole = static_cast<unsigned>(magnitude);
    if (static_cast<float>(whole) == magnitude) {
      out[0] = value < 0 ? '-' : ' ';
      return 1 + WholeDigitsTo(whole, out + 1);
    }
  }
  return FormatSevenDigitsTo(value, out);
}

}  // namespace quorl

#endif  // QUORL_UTIL_FORMAT_NUMBER_H_
