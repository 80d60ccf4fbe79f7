#include "history/period_words.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

TEST(PeriodWordsTest, EachOutputsWords) {
  const Date as_of{2026, 12, 14};
  const struct {
    Period period;
    std::string words;
    std::string up_to;
    std::string page;
    std::string bulletin;
  } cases[] = {
      {Period::kToday, "on the day", "on 2026-12-14", "on 2026-12-14", "Uses on 12-14-2026"},
      {Period::kSevenDays, "in the 7 days", "in the 7 days to 2026-12-14",
       "in the 7 days to 2026-12-14", "Uses in the 7 days to 12-14-2026"},
      {Period::kThirtyDays, "in the 30 days", "in the 30 days to 2026-12-14",
       "in the 30 days to 2026-12-14", "Uses in the 30 days to 12-14-2026"},
      {Period::kMonth, "in the month", "in the month to 2026-12-14", "in the month to 2026-12-14",
       "Uses from 12-01-2026 to 12-14-2026"},
      {Period::kYear, "in the year", "in the year to 2026-12-14", "in the year to 2026-12-14",
       "Uses from 01-01-2026 to 12-14-2026"},
      {Period::kAll, "in all (QUORL.STA)", "in all (QUORL.STA) to 2026-12-14",
       "in all, to 2026-12-14", "Uses since the statistics began"},
  };
  for (const auto& c : cases) {
    const std::string name(PeriodName(c.period));
    EXPECT_EQ(PeriodWords(c.period), c.words) << name;
    EXPECT_EQ(PeriodUpTo(c.period, as_of), c.up_to) << name;
    EXPECT_EQ(PagePeriodWords(c.period, as_of), c.page) << name;
    EXPECT_EQ(BulletinPeriodText(c.period, as_of), c.bulletin) << name;
  }
}

}  // namespace
}  // namespace quorl
