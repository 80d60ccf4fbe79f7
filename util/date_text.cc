#include "util/date_text.h"

#include <cstdio>

namespace quorl {

std::string DateText(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

std::optional<Date> ParseDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const auto part = [&](size_t at, size_t length) -> std::optional<int> {
    int value = 0;
    for (size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const std::optional<int> month = part(0, 2), day = part(3, 2), year = part(6, 4);
  if (!month || !day || !year) return std::nullopt;
  return Date{*year, *month, *day};
}

std::string SauceDateText(const Date& date) {
  if (date.year < 0 || date.year > 9999) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace quorl
