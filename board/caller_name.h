#ifndef QUORL_BOARD_CALLER_NAME_H_
#define QUORL_BOARD_CALLER_NAME_H_

#include <string>
#include <string_view>

#include "board/drop_file.h"
#include "board/shown_text.h"
#include "host/host.h"

namespace quorl {

// The caller's name is at most this long.
inline constexpr size_t kCallerNameLength = 17;

// The caller's name from the 10th line of the drop file (the caller's full
// name on some boards, an alias on others), cut to 17 characters, its unsafe
// bytes replaced (shown_text.h).
std::string ReadCallerName(Host& host, const std::string& board_root,
                           const DropFileChoice& drop_file);

// The cut and the replacement of unsafe bytes.
std::string ShownCallerName(std::string name);

}  // namespace quorl

#endif  // QUORL_BOARD_CALLER_NAME_H_
