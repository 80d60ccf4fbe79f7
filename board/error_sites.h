// Where the board's own steps and the programs' steps fail, in the fatal
// report; the shared file operations have theirs in util/fatal_error.h.
#ifndef QUORL_BOARD_ERROR_SITES_H_
#define QUORL_BOARD_ERROR_SITES_H_

#include "util/fatal_error.h"

namespace quorl::site {

inline constexpr Location kCreateDoorTable{0x1000, 0x0080};
inline constexpr Location kLockBoard{0x1000, 0x00A0};
inline constexpr Location kReadSettings{0x1000, 0x00B0};
// Recorder steps.
inline constexpr Location kRecordUse{0x2000, 0x0020};
inline constexpr Location kDropFileChoice{0x2000, 0x0030};
// Statistics door steps.
inline constexpr Location kOpenCallerLink{0x5000, 0x0010};
// History steps.
inline constexpr Location kLogNotQuorls{0x3000, 0x0010};

}  // namespace quorl::site

#endif  // QUORL_BOARD_ERROR_SITES_H_
