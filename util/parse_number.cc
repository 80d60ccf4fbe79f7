#include "util/parse_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "util/fatal_error.h"
#include "util/ascii.h"

namespace quorl {
namespace {

constexpr size_t kExaminedCharacters = 255;
constexpr size_t kDigitsRead = 18;

// "the number "1E39" is too large", the text cut short when it is long.
std::string TooLarge(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return "the number \"" + shown + "\" is too large";
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
int DigitValue(char c) {
  const int value = AsciiHexValue(c);
  return value < 0 ? 99 : value;
}

// "&H1F", "&O17", "&17": no blanks are passed over here.
float RadixValue(std::string_view text) {
  int radix = 8;
  size_t i = 1;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
    radix = 16;
    ++i;
  } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
    ++i;
  }
  long value = 0;
  for (; i < text.size() && DigitValue(text[i]) < radix; ++i) {
    value = value * radix + DigitValue(text[i]);
    if (value > 0xFFFF) {
      throw FatalError(error_text::kOverflow, site::kNumericText, TooLarge(text));
    }
  }
  return static_cast<float>(value > 0x7FFF ? value - 0x10000 : value);
}

}  // namespace

bool StartsWithNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') {
    int radix = 8;
    if (++i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
      radix = 16;
      ++i;
    } else if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) {
      ++i;
    }
    return i < text.size() && DigitValue(text[i]) < radix;
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && IsAsciiDigit(text[i]);
}

Number ParseNumber(std::string_view text, InnerBlanks blanks) {
  if (!text.empty() && text.size() <= 7 && std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
    // The common text, a count: a whole number of at most seven digits is exact.
    long whole = 0;
    for (char digit : text) whole = whole * 10 + (digit - '0');
    return static_cast<float>(whole);
  }
  text = text.substr(0, kExaminedCharacters);
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && text[i] == '&') return RadixValue(text.substr(i));

  // Passes over blanks inside the number when they may stand there; false at
  // a character that ends the number.
  auto next = [&]() -> bool {
    while (i < text.size() && IsBlank(text[i])) {
      if (blanks == InnerBlanks::kEndNumber) return false;
      ++i;
    }
    return i < text.size();
  };

  bool negative = false;
  if (next() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string significant;  // digits without leading zeros, at most 18
  long scale = 0;           // power of ten to apply to `significant`
  bool point = false;
  for (; next(); ++i) {
    char c = text[i];
    if (IsAsciiDigit(c)) {
      if (significant.size() < kDigitsRead) {
        if (c != '0' || !significant.empty()) significant += c;
        if (point) --scale;
      } else if (!point) {
        ++scale;  // an uncounted digit in front of the point still counts as a place
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }

  if (next() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool negative_exponent = false;
    if (next() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    long exponent = 0;
    for (; next() && IsAsciiDigit(text[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    scale += negative_exponent ? -exponent : exponent;
  }

  if (significant.empty()) return 0;
  // strtof rounds the exact decimal value to the nearest single-precision value.
  std::string decimal = significant + "e" + std::to_string(scale);
  float value = std::strtof(decimal.c_str(), nullptr);
  if (std::isinf(value)) {
    throw FatalError(error_text::kOverflow, site::kNumericText, TooLarge(text.substr(start)));
  }
  return negative ? -value : value;
}

}  // namespace quorl
