#ifndef QUORL_UTIL_PARSE_NUMBER_H_
#define QUORL_UTIL_PARSE_NUMBER_H_

#include <string_view>

#include "util/number.h"

namespace quorl {

enum class InnerBlanks {
  kPassOver,  // "1 2" gives 12: a command line or a text turned into a number
  kEndNumber  // "1 2" gives 1: a number item read from a file
};

// Turns a text into a number: an optional sign, digits with at most one
// point and an optional E or D exponent, or an &H hexadecimal or &O / &
// octal integer (a signed 16-bit value). The number ends at the first
// character that cannot continue it; a text without digits gives 0. Only the
// first 255 characters are examined and the first 18 significant digits
// count. A magnitude too large for a number is the fatal error "Overflow".
Number ParseNumber(std::string_view text, InnerBlanks blanks = InnerBlanks::kPassOver);

// Whether `text` starts with a number that ParseNumber reads (after blanks,
// a sign, then a digit or a point and a digit; or "&", "&H" or "&O" and a
// digit of that base), rather than with something it reads as 0 for want of
// digits ("Echo is OFF", "", "-").
bool StartsWithNumber(std::string_view text);

}  // namespace quorl

#endif  // QUORL_UTIL_PARSE_NUMBER_H_
