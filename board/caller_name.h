#ifndef QUORL_BOARD_CALLER_NAME_H_
#define QUORL_BOARD_CALLER_NAME_H_

#include <string>
#include <string_view>

#include "board/drop_file.h"
#include "host/host.h"

namespace quorl {

// The caller's name is at most this long.
inline constexpr size_t kCallerNameLength = 17;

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

// A last user as the door lists show it, as a new caller's name is shown:
// with control bytes, DEL and "@" as "?", so that a statistics file written
// before callers' names were filtered, or edited by hand, puts no display
// code or terminal sequence on a caller's screen. The file keeps what it
// holds. A last user longer than a caller's name keeps its length. The view
// is `last_user` itself, or `scratch` holding the replaced copy.
std::string_view ShownLastUser(std::string_view last_user, std::string& scratch);

}  // namespace quorl

#endif  // QUORL_BOARD_CALLER_NAME_H_
