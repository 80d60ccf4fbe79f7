#ifndef QUORL_RECORDER_CALLER_NAME_H_
#define QUORL_RECORDER_CALLER_NAME_H_

#include <string>
#include <string_view>

#include "host/host.h"

namespace quorl {

// The caller's name is at most this long.
inline constexpr size_t kCallerNameLength = 17;

// The drop file that names the caller, chosen from the environment:
// - QUORL_DROPFILE=<path>: that file, by its path as the operating system
//   names it (no drive, no DOS name rules, no case matching);
// - else QUORL_NODE=<n>, n from 1 to 255 written without sign, blanks or
//   leading zeros: the board root followed by \WCWORK\NODE<n>\DOOR.SYS;
// - neither set: node 1.
// A variable that is set but unusable is "Bad file name".
struct DropFileChoice {
  std::string path;       // QUORL_DROPFILE, or empty
  std::string boardPath;  // else the path under the board root
};
DropFileChoice ChooseDropFile(Host& host);

// The caller's name from the 10th line of the drop file (the caller's full
// name on some boards, an alias on others), cut to 17 characters. The name is
// the caller's own text and is shown to other callers in a display file, so
// every control byte, 0x7F and "@" in it becomes "?": no display code or
// terminal sequence of a caller's making reaches another caller's screen.
std::string ReadCallerName(Host& host, const std::string& board_root,
                           const DropFileChoice& drop_file);

// The cut and the replacement of unsafe bytes.
std::string ShownCallerName(std::string name);

// The replacement alone: every control byte, 0x7F and "@" in `text` becomes "?".
void ReplaceUnsafeBytes(std::string& text);
// Whether `text` holds any byte that the replacement changes.
bool HasUnsafeBytes(std::string_view text);

}  // namespace quorl

#endif  // QUORL_RECORDER_CALLER_NAME_H_
