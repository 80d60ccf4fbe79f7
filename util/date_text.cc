#include "util/date_text.h"

#include <cstdio>

namespace quorl {

std::string DateText(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

}  // namespace quorl
