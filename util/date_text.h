#ifndef QUORL_UTIL_DATE_TEXT_H_
#define QUORL_UTIL_DATE_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace quorl {

// A date as ten characters, month-day-year: "03-07-1994".
std::string DateText(const Date& date);

// The date DateText wrote: ten characters "MM-DD-YYYY", each part digits;
// nothing for any other text. The parts are not checked against the
// calendar: the date orders as written.
std::optional<Date> ParseDateText(std::string_view text);

// A date as SAUCE records it, CCYYMMDD: "19940307"; empty for a year it
// cannot hold.
std::string SauceDateText(const Date& date);

}  // namespace quorl

#endif  // QUORL_UTIL_DATE_TEXT_H_
