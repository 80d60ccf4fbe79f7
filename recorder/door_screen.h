#ifndef QUORL_RECORDER_DOOR_SCREEN_H_
#define QUORL_RECORDER_DOOR_SCREEN_H_

#include <array>
#include <string>

#include "board/configuration.h"
#include "host/host.h"

namespace quorl {

// The recorder's door list screen: a framed table 79 columns wide with the
// title box above it, one row per door.
//
//        ┌──────────────────────────────┐
//        │    Door Usage Statistics     │
//  ┌─────┴──────────────────────────────┴─────┐
//  │  Door Name       Last User  Date  # Uses │
//  ├───────────────┬──────────┬───────┬───────┤
//  │  07 - Name    │Last User │ Date  │  Uses │
//  └───────────────┴──────────┴───────┴───────┘
//
// Columns: number and name 33 wide, last user 18, date 13, uses 8; the
// rules stand at columns 37, 56 and 70, the frame at 3 and 79.

// The five header rows and the footer, without line ends.
const std::array<std::string, 5>& DoorScreenHeaders();
const std::string& DoorScreenFooter();

// The part of a door's row after its name cell: last user, date and uses.
std::string DoorRowTail(const DoorEntry& door);

// Writes DOORS.BBS in the board's display directory. Sets `namePad` and
// `userPad` of every door, which the RIP list reuses.
void WriteDoorScreen(Host& host, Configuration& config);

}  // namespace quorl

#endif  // QUORL_RECORDER_DOOR_SCREEN_H_
