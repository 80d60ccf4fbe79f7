#include "util/period.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(PeriodTest, NamesBothWays) {
  const struct {
    std::string_view name;
    std::optional<Period> period;
  } cases[] = {
      {"today", Period::kToday}, {"7d", Period::kSevenDays}, {"30d", Period::kThirtyDays},
      {"month", Period::kMonth}, {"year", Period::kYear},    {"all", Period::kAll},
      {"", std::nullopt},        {"7D", std::nullopt},       {"week", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeriodNamed(c.name), c.period) << c.name;
    if (c.period) {
      EXPECT_EQ(PeriodName(*c.period), c.name);
    }
  }
}

TEST(PeriodTest, ChoicesInOrder) {
  EXPECT_EQ(PeriodChoices(" and "), "today, 7d, 30d, month, year and all");
  EXPECT_EQ(PeriodChoices(" or "), "today, 7d, 30d, month, year or all");
  EXPECT_EQ(PeriodChoices(", "), kPeriodChoices);
}

}  // namespace
}  // namespace quorl
