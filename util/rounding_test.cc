/*
 * Checks ToInteger at halfway values and around both ends of the 16-bit range, by the integer
 * returned or the fatal error's text.
 */
#include "util/rounding.h"

#include <gtest/gtest.h>

#include "testing/fatal_text.h"

namespace quorl {
namespace {

TEST(RoundingTest, NearestIntegerTiesToEven) {
  const struct {
    float value;
    int integer;
  } cases[] = {
      {2.5f, 2},      {3.5f, 4},         {2.6f, 3},        {-2.5f, -2},
      {-0.5f, 0},     {0.5f, 0},         {1.5f, 2},        {2.4f, 2},
      {32767, 32767}, {32767.4f, 32767}, {-32768, -32768}, {-32768.5f, -32768},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToInteger(c.value, site::kIntegerConversion), c.integer) << c.value;
}

// The range applies after rounding: 32767.5 goes to the even 32768 and fails, while -32768.5 goes
// to -32768 and passes.
TEST(RoundingTest, OutsideSixteenBitsOverflows) {
  for (float value : {32767.5f, 32768.0f, -32769.0f, 1e10f, -1e30f}) {
    EXPECT_EQ(testing::FatalText([&] { ToInteger(value, site::kIntegerConversion); }), "Overflow")
        << value;
  }
}

}  // namespace
}  // namespace quorl
