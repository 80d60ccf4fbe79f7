#include "util/date_text.h"

#include <cstdio>

namespace quorl {

std::string DateText(Host& host) {
  Date today = host.Today();
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", today.month, today.day, today.year);
  return text;
}

}  // namespace quorl
