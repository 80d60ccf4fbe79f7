/*
 * Formats dates with zero-padded fields, month first or year first, and parses the month-first
 * form by fixed positions.
 */
#include "util/date_text.h"

#include <cstdio>

#include "util/ascii.h"

namespace quorl {

std::string DateText(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

std::optional<Date> ParseDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const int month = DigitsAt(text, 0, 2), day = DigitsAt(text, 3, 2), year = DigitsAt(text, 6, 4);
  if (month < 0 || day < 0 || year < 0) return std::nullopt;
  return Date{year, month, day};
}

std::string SauceDateText(const Date& date) {
  // Keeps the year field to four digits: 12345 would print five, and -1 would print a minus sign.
  if (date.year < 0 || date.year > 9999) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace quorl
