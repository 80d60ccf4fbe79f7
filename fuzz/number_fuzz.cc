// The number text as a property: for every float that FormatNumber prints,
// ParseNumber reads back the float rounded to seven significant digits. That
// float prints as the same text when it is the float that printed it; when it
// is another one, it keeps the property in its turn. (Seven digits cannot
// name every float: 1.00000018e28 prints as " 1E+28", which reads back as
// 9.99999944e27, the float nearest to 1E+28, and that prints as its own seven
// digits, " 9.999999E+27".) The floats come from the first four bytes and
// from the input read as a number text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "util/fatal_error.h"
#include "util/format_number.h"
#include "util/parse_number.h"

namespace {

using quorl::fuzz::Check;

// `value` rounded half-up to seven significant digits from its exact decimal
// value; nothing when that is beyond the largest float.
std::optional<float> RoundedToSevenDigits(float value) {
  if (value == 0) return 0.0f;
  char exact[200];
  // Every float has an exact decimal form of at most 150 significant digits.
  std::snprintf(exact, sizeof exact, "%.160e", static_cast<double>(std::fabs(value)));
  std::string digits;
  const char* p = exact;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exponent = std::atoi(p + 1);
  std::string kept = digits.substr(0, 7);
  if (digits[7] >= '5') {
    int i = 6;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i < 0) {
      kept = "1" + kept.substr(0, 6);
      ++exponent;
    } else {
      ++kept[i];
    }
  }
  std::string text = kept + "e" + std::to_string(exponent - 6);
  float rounded = std::strtof(text.c_str(), nullptr);
  if (std::isinf(rounded)) return std::nullopt;
  return value < 0 ? -rounded : rounded;
}

// `rounds` is how many floats read back are checked in their turn.
void CheckRoundTrip(float value, int rounds = 2) {
  if (!std::isfinite(value)) return;
  const std::string text = quorl::FormatNumber(value);
  const std::optional<float> expected = RoundedToSevenDigits(value);
  float read;
  try {
    read = quorl::ParseNumber(text);
  } catch (const quorl::FatalError& error) {
    // Only a text above the largest float may overflow.
    Check(!expected && std::strcmp(error.text(), quorl::error_text::kOverflow) == 0,
          "reading a number text back fails");
    return;
  }
  if (!expected || read != *expected) {
    std::fprintf(stderr, "value %.9g printed \"%s\" read back %.9g, expected %.9g\n",
                 static_cast<double>(value), text.c_str(), static_cast<double>(read),
                 static_cast<double>(expected.value_or(NAN)));
  }
  Check(expected && read == *expected, "reading a number text back gives another value");
  if (read == value) {
    Check(quorl::FormatNumber(read) == text, "a number text read back prints differently");
  } else if (rounds > 0) {
    CheckRoundTrip(read, rounds - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4) {
    float value;
    std::memcpy(&value, data, sizeof value);
    CheckRoundTrip(value);
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (quorl::InnerBlanks blanks :
       {quorl::InnerBlanks::kPassOver, quorl::InnerBlanks::kEndNumber}) {
    try {
      CheckRoundTrip(quorl::ParseNumber(text, blanks));
    } catch (const quorl::FatalError&) {
    }
  }
  return 0;
}
