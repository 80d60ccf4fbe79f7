#ifndef QUORL_INITIALISER_INITIAL_SCREEN_H_
#define QUORL_INITIALISER_INITIAL_SCREEN_H_

#include <string>

#include "board/configuration.h"
#include "host/host.h"

namespace quorl {

// The first door list screen, written by the initialiser: 78 columns wide,
// one narrower than the recorder's, with no clear-screen code; its column
// widths are kInitialColumns (board/door_list.h).

// Writes DOORS.BBS in the board's display directory with every door at no
// uses, the default last user and today's date, read afresh for every row.
void WriteInitialScreen(Host& host, const Configuration& config);

}  // namespace quorl

#endif  // QUORL_INITIALISER_INITIAL_SCREEN_H_
