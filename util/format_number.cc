#include "util/format_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The digits of a magnitude that is not a whole number below 10000000.
std::string Digits(float magnitude) {
  int exponent;
  std::string digits = RoundedDigits(magnitude, &exponent);
  const int count = static_cast<int>(digits.size());
  const int last_place = exponent - (count - 1);  // power of ten of the last digit

  if (exponent <= kSignificantDigits - 1 && last_place >= -kSignificantDigits) {
    if (exponent < 0) return std::string(".").append(-exponent - 1, '0').append(digits);
    std::string whole = digits.substr(0, std::min(count, exponent + 1));
    whole.append(std::max(0, exponent + 1 - count), '0');
    if (count <= exponent + 1) return whole;
    return whole + "." + digits.substr(exponent + 1);
  }

  std::string text = digits.substr(0, 1);
  if (count > 1) text.append(".").append(digits, 1);
  char power[16];
  std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + power;
}

}  // namespace

size_t WholeDigitsTo(unsigned whole, char* out) {
  const size_t count = whole < 10        ? 1
                       : whole < 100     ? 2
                       : whole < 1000    ? 3
                       : whole < 10000   ? 4
                       : whole < 100000  ? 5
                       : whole < 1000000 ? 6
                                         : 7;
  char* first = out + count;
  for (; whole >= 100; whole /= 100) {
    first -= 2;
    std::memcpy(first, TwoDigits(whole % 100).data(), 2);
  }
  if (whole >= 10) {
    std::memcpy(out, TwoDigits(whole).data(), 2);
  } else {
    *out = static_cast<char>('0' + whole);
  }
  return count;
}

size_t FormatSevenDigitsTo(Number value, char* out) {
  out[0] = value < 0 ? '-' : ' ';
  const std::string digits = Digits(std::fabs(value));
  std::memcpy(out + 1, digits.data(), digits.size());
  return 1 + digits.size();
}

std::string FormatNumber(Number value) {
  char text[kMaxNumberText];
  return std::string(text, FormatNumberTo(value, text));
}

}  // namespace quorl
