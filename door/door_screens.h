// The statistics door's screens, 80 columns by 24 rows, in the door lists'
// frames and colours: the door list as DOORS.BBS shows it, the doors most
// played (by uses or by time), the most active callers, the caller's own
// plays, a door's own page, the last plays on the board and the keys' help.
// Each ends with the row of keys on the screen's last row.
#ifndef QUORL_DOOR_DOOR_SCREENS_H_
#define QUORL_DOOR_DOOR_SCREENS_H_

#include <string>

#include "display/display_writer.h"
#include "door/door_figures.h"
#include "util/period.h"

namespace quorl {

enum class Screen { kDoors, kTop, kTime, kCallers, kOwn, kDoor, kRecent, kHelp };

// What the caller looks at.
struct View {
  Screen screen = Screen::kDoors;
  Period period = Period::kSevenDays;
  int page = 0;   // from 0; drawing keeps it within the screen's pages
  int door = 0;   // kDoor: the door shown
  std::string typed;  // a door number being typed
  Screen back = Screen::kDoors;  // where Q returns to from the help
  bool lastPlays = false;  // kOwn, kDoor: their last plays rather than the table
};

// The rows of a list a page shows.
inline constexpr int kDoorListRows = 16;
inline constexpr int kTableRows = 15;

// Draws `view` into `writer` (a clear screen first) and gives the number of
// pages its list has; `view.page` is brought within them.
int DrawScreen(DoorFigures& figures, View& view, DisplayWriter& writer);


}  // namespace quorl

#endif  // QUORL_DOOR_DOOR_SCREENS_H_
