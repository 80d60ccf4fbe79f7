#include "util/format_number.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace quorl {
namespace {

struct Case {
  float value;
  const char* text;
};

TEST(FormatNumberTest, FormsOfNumbers) {
  const Case cases[] = {
      {0, " 0"},
      {-0.0f, " 0"},
      {7, " 7"},
      {12, " 12"},
      {-1, "-1"},
      {9999, " 9999"},
      {10000, " 10000"},
      {9999999, " 9999999"},        // seven digits are written whole
      {10000000, " 1E+07"},         // eight digits take the exponent form
      {12345678, " 1.234568E+07"},  // rounded to seven significant digits
      {12345665, " 1.234567E+07"},  // exactly halfway: up, not to even
      {16777216, " 1.677722E+07"},
      {100000000, " 1E+08"},
      {0.5f, " .5"},  // no "0" in front of the point
      {-0.25f, "-.25"},
      {2.6f, " 2.6"},  // 2.5999999046... rounds to 2.6
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {0.12345678f, " .1234568"},
      {1e-7f, " .0000001"},  // the last digit seven places behind the point
      {1e-8f, " 1E-08"},
      {-1e-10f, "-1E-10"},
      {1.5e-7f, " 1.5E-07"},
      {99999.999f, " 100000"},  // the carry through all seven digits
      {FLT_MAX, " 3.402823E+38"},
      {FLT_MIN, " 1.175494E-38"},
      {FLT_TRUE_MIN, " 1.401298E-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace quorl
