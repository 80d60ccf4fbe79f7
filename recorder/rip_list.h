#ifndef QUORL_RECORDER_RIP_LIST_H_
#define QUORL_RECORDER_RIP_LIST_H_

#include <string>

#include "board/configuration.h"
#include "host/host.h"

namespace quorl {

// The RIPscrip line in front of the RIP door list: reset the windows, remove
// all mouse fields, set the text window to columns 0-79 and rows 0-23 with
// wrapping and font size 2, then end the RIP commands three times, after
// which the lines are shown as text.
inline constexpr const char kRipCommandLine[] = "!|*|1K|w0000270N12|#|#|#";

// Writes DOORS.RIP in the board's display directory: the RIPscrip line, then
// the door list screen with the number markers, with the padding that
// WorkOutListPadding set.
void WriteRipList(Host& host, const Configuration& config);

}  // namespace quorl

#endif  // QUORL_RECORDER_RIP_LIST_H_
