#ifndef QUORL_BOARD_CONFIGURATION_H_
#define QUORL_BOARD_CONFIGURATION_H_

#include <string>

#include "board/board.h"
#include "host/host.h"

namespace quorl {

inline constexpr const char kConfigurationFile[] = "QUORL.CFG";

// The board's display directory and files, named by the board root followed
// by these paths.
inline constexpr const char kDisplayDirectory[] = "\\DISP";
inline constexpr const char kDoorScreenPath[] = "\\DISP\\DOORS.BBS";
inline constexpr const char kRipListPath[] = "\\DISP\\DOORS.RIP";

// Whether every door must have a name line.
enum class NameLines {
  kRequired,  // the recorder: a missing name line is "Input past end of file"
  kOptional   // the initialiser: doors past the end of the file keep an empty name
};

// QUORL.CFG, in the current directory: a comment line, the board root, the
// number of doors N as a number item, then one door name per line. The names
// are views into the file, which `texts` keeps.
Board ReadConfiguration(Host& host, TextStore& texts, NameLines names);

// Line 3 of QUORL.CFG, where the number of doors is, as the file holds it.
std::string ReadDoorCountLine(Host& host);

}  // namespace quorl

#endif  // QUORL_BOARD_CONFIGURATION_H_
