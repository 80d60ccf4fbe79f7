#include "util/format_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorl {
namespace {

constexpr int kSignificantDigits = 7;

// The digits of `magnitude` (not zero), rounded half-up to at most seven
// significant digits, without trailing zeros; `*exponent` is the power of ten
// of the first digit.
std::string RoundedDigits(float magnitude, int* exponent) {
  // A float's exact decimal value has at most 112 significant digits, so this
  // prints it without any rounding.
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.112e", static_cast<double>(magnitude));
  std::string digits;
  digits += exact[0];
  const char* p = exact + 2;  // past "d."
  while (*p != 'e') digits += *p++;
  *exponent = std::atoi(p + 1);

  bool round_up = digits[kSignificantDigits] >= '5';
  digits.resize(kSignificantDigits);
  if (round_up) {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++*exponent;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

std::string Digits(float magnitude) {
  if (magnitude == 0) return "0";
  if (magnitude < 1e7f && magnitude == std::floor(magnitude)) {
    return std::to_string(static_cast<long>(magnitude));  // the common case: a count
  }
  int exponent;
  std::string digits = RoundedDigits(magnitude, &exponent);
  const int count = static_cast<int>(digits.size());
  const int last_place = exponent - (count - 1);  // power of ten of the last digit

  if (exponent <= kSignificantDigits - 1 && last_place >= -kSignificantDigits) {
    if (exponent < 0) return "." + std::string(-exponent - 1, '0') + digits;
    std::string whole = digits.substr(0, std::min(count, exponent + 1));
    whole.append(std::max(0, exponent + 1 - count), '0');
    if (count <= exponent + 1) return whole;
    return whole + "." + digits.substr(exponent + 1);
  }

  std::string text = digits.substr(0, 1);
  if (count > 1) text += "." + digits.substr(1);
  char power[16];
  std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + power;
}

}  // namespace

std::string FormatNumber(Number value) {
  return (value < 0 ? "-" : " ") + Digits(std::fabs(value));
}

}  // namespace quorl
