#ifndef QUORL_UTIL_DATE_TEXT_H_
#define QUORL_UTIL_DATE_TEXT_H_

#include <string>

#include "host/host.h"

namespace quorl {

// Today's date as ten characters, month-day-year: "03-07-1994". It is read
// from the host's calendar on every call.
std::string DateText(Host& host);

}  // namespace quorl

#endif  // QUORL_UTIL_DATE_TEXT_H_
