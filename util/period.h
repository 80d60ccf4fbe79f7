// The calendar periods a report or bulletin counts, and their names as the
// settings file and the command line write them.
#ifndef QUORL_UTIL_PERIOD_H_
#define QUORL_UTIL_PERIOD_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorl {

// The days a report or bulletin counts, ending with the day it is made for.
enum class Period { kToday, kSevenDays, kThirtyDays, kMonth, kYear, kAll };

inline constexpr std::array<std::string_view, 6> kPeriodNames = {"today", "7d",   "30d",
                                                                 "month", "year", "all"};

// What the operator is told a period may be.
inline constexpr std::string_view kPeriodChoices = "today, 7d, 30d, month, year, all";

// The period named "7d" and so on, or nothing.
inline std::optional<Period> PeriodNamed(std::string_view name) {
  for (size_t i = 0; i < kPeriodNames.size(); ++i) {
    if (kPeriodNames[i] == name) return static_cast<Period>(i);
  }
  return std::nullopt;
}

// The names in order, ", " between them and `last` before the last one:
// PeriodChoices(" and ") is "today, 7d, 30d, month, year and all".
inline std::string PeriodChoices(std::string_view last) {
  std::string choices;
  for (size_t i = 0; i < kPeriodNames.size(); ++i) {
    if (i > 0) choices += i + 1 == kPeriodNames.size() ? last : ", ";
    choices += kPeriodNames[i];
  }
  return choices;
}

inline std::string_view PeriodName(Period period) {
  return kPeriodNames[static_cast<size_t>(period)];
}

}  // namespace quorl

#endif  // QUORL_UTIL_PERIOD_H_
