#ifndef QUORL_RECORDER_CALLER_NAME_H_
#define QUORL_RECORDER_CALLER_NAME_H_

#include <string>

#include "host/host.h"

namespace quorl {

// The caller's name is at most this long.
inline constexpr size_t kCallerNameLength = 17;

// The caller's full name from the 10th line of the board's DOOR.SYS drop
// file, cut to 17 characters. The name is the caller's own text and is shown
// to other callers in a display file, so every control byte, 0x7F and "@" in
// it becomes "?": no display code or terminal sequence of a caller's making
// reaches another caller's screen.
std::string ReadCallerName(Host& host, const std::string& board_root);

// The cut and the replacement of unsafe bytes.
std::string ShownCallerName(std::string name);

// The replacement alone: every control byte, 0x7F and "@" in `text` becomes "?".
void ReplaceUnsafeBytes(std::string& text);

}  // namespace quorl

#endif  // QUORL_RECORDER_CALLER_NAME_H_
