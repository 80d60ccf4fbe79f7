#ifndef QUORL_RECORDER_DOOR_SCREEN_H_
#define QUORL_RECORDER_DOOR_SCREEN_H_

#include <array>
#include <string>

#include "board/configuration.h"
#include "host/host.h"
#include "util/text_writer.h"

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
// The column widths are kRecorderColumns (board/door_list.h).

// The five header rows and the footer, without line ends.
const std::array<std::string, 5>& DoorScreenHeaders();
const std::string& DoorScreenFooter();

// Writes the part of a door's row after its name cell, and the line end:
// last user, date and uses.
void WriteDoorRowTail(TextWriter& file, const DoorEntry& door);

// Room for a door list of `door_count` doors of the usual widths.
size_t ExpectedListSize(Number door_count);

// Writes DOORS.BBS in the board's display directory, with the padding that
// WorkOutListPadding set.
void WriteDoorScreen(Host& host, const Configuration& config);

}  // namespace quorl

#endif  // QUORL_RECORDER_DOOR_SCREEN_H_
