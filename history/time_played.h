// The text of a time played, as every output shows it.
#ifndef QUORL_HISTORY_TIME_PLAYED_H_
#define QUORL_HISTORY_TIME_PLAYED_H_

#include <string>

namespace quorl {

// `seconds` as hours, minutes and seconds, "H:MM:SS": "0:00:45", "1:30:00",
// "123:04:05". A session under a minute still shows its seconds. Below 0 is
// shown as 0.
std::string TimePlayedText(long long seconds);

}  // namespace quorl

#endif  // QUORL_HISTORY_TIME_PLAYED_H_
