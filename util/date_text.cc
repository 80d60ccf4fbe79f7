#include "util/date_text.h"

#include <cstdio>

namespace quorl {

std::string DateText(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

std::string SauceDateText(const Date& date) {
  if (date.year < 0 || date.year > 9999) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace quorl
