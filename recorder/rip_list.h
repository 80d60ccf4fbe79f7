#ifndef QUORL_RECORDER_RIP_LIST_H_
#define QUORL_RECORDER_RIP_LIST_H_

#include <string_view>

#include "board/board.h"
#include "board/door_list.h"
#include "host/host.h"
#include "recorder/door_screen.h"

namespace quorl {

// The RIPscrip line in front of the RIP door list: reset the windows, remove
// all mouse fields, set the text window to columns 0-79 and rows 0-23 with
// wrapping and font size 2, then end the RIP commands three times, after
// which the lines are shown as text.
inline constexpr std::string_view kRipCommandLine = "!|*|1K|w0000270N12|#|#|#";

// DOORS.RIP: the RIPscrip line, then the door list screen with the number
// markers. The RIPscrip line (with its line end) and the markers are hidden
// bytes: a RIP terminal acts on them, and they take no place on the screen.
template <typename Out>
void RenderRipList(const Board& board, Out& out) {
  using namespace std::string_view_literals;
  out.Put(HiddenBytes{kRipCommandLine}, HiddenBytes{"\r\n"});
  PutDoorScreenHeaders(out);
  std::string scratch;
  const std::string_view marker(&kRipMarker, 1);
  ForEachDoor(board.doorCount, [&](int i) {
    const DoorEntry& door = board.doors[i];
    // The door's number and name with the RIP number marker: 0x14, how many
    // digits follow, the digits, the digits again, " - ", the shown name,
    // 0x14. The menu shows the second copy of the digits. Doors below 10
    // keep their leading "0" in front of the marker.
    const std::string_view digits = DoorNumberDigits(i);
    out.Put(kRowStart, i < 10 ? "0"sv : ""sv, HiddenBytes{marker},
            HiddenBytes{digits.size() == 1 ? "1"sv : "2"sv}, HiddenBytes{digits}, digits, " - ",
            ShownName(door.name), HiddenBytes{marker}, Spaces{NamePadding(board, i)});
    PutDoorRowTail(out, board, i, scratch);
  });
  PutDoorScreenFooter(out);
  out.Finish();
}

// Writes DOORS.RIP in the board's display directory.
void WriteRipList(Host& host, const Board& board);

}  // namespace quorl

#endif  // QUORL_RECORDER_RIP_LIST_H_
