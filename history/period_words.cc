#include "history/period_words.h"

#include <array>
#include <string_view>

#include "history/periods.h"
#include "util/date_text.h"

namespace quorl {

std::string PeriodWords(Period period) {
  static constexpr std::array<std::string_view, 6> kWords = {
      "on the day",   "in the 7 days", "in the 30 days",
      "in the month", "in the year",   "in all (QUORL.STA)"};
  static_assert(kWords.size() == kPeriodNames.size());
  return std::string(kWords[static_cast<size_t>(period)]);
}

std::string PeriodUpTo(Period period, const Date& as_of) {
  if (period == Period::kToday) return "on " + IsoDateText(as_of);
  return PeriodWords(period) + " to " + IsoDateText(as_of);
}

std::string PagePeriodWords(Period period, const Date& as_of) {
  if (period == Period::kAll) return "in all, to " + IsoDateText(as_of);
  return PeriodUpTo(period, as_of);
}

std::string BulletinPeriodText(Period period, const Date& as_of) {
  const std::string to = DateText(as_of);
  switch (period) {
    case Period::kToday:
      return "Uses on " + to;
    case Period::kSevenDays:
    case Period::kThirtyDays:
      return "Uses " + PeriodWords(period) + " to " + to;
    case Period::kMonth:
      return "Uses from " + DateText({as_of.year, as_of.month, 1}) + " to " + to;
    case Period::kYear:
      return "Uses from " + DateText({as_of.year, 1, 1}) + " to " + to;
    case Period::kAll:
      break;
  }
  return "Uses since the statistics began";
}

}  // namespace quorl
