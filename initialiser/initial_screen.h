#ifndef QUORL_INITIALISER_INITIAL_SCREEN_H_
#define QUORL_INITIALISER_INITIAL_SCREEN_H_

#include <array>
#include <string>

#include "board/configuration.h"
#include "host/host.h"

namespace quorl {

// The first door list screen, written by the initialiser: 78 columns wide,
// one narrower than the recorder's, with no clear-screen code. Columns:
// number and name 34 wide, last user 18, date 13, uses 6; the rules stand at
// columns 38, 57 and 71, the frame at 3 and 78.

// The five header rows and the footer, without line ends.
const std::array<std::string, 5>& InitialScreenHeaders();
const std::string& InitialScreenFooter();

// Writes DOORS.BBS in the board's display directory with every door at no
// uses, the default last user and today's date, read afresh for every row.
void WriteInitialScreen(Host& host, const Configuration& config);

}  // namespace quorl

#endif  // QUORL_INITIALISER_INITIAL_SCREEN_H_
