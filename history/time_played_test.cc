#include "history/time_played.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(TimePlayedTest, HoursMinutesAndSeconds) {
  const struct {
    long long seconds;
    const char* text;
  } cases[] = {
      {0, "0:00:00"},    {1, "0:00:01"},        {45, "0:00:45"},   {59, "0:00:59"},
      {60, "0:01:00"},   {1050, "0:17:30"},     {3599, "0:59:59"}, {3600, "1:00:00"},
      {5400, "1:30:00"}, {443105, "123:05:05"}, {-5, "0:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimePlayedText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace quorl
