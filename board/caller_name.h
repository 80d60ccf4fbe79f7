#ifndef QUORL_BOARD_CALLER_NAME_H_
#define QUORL_BOARD_CALLER_NAME_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/drop_file.h"
#include "board/shown_text.h"
#include "host/host.h"

namespace quorl {

// The caller's name is at most this long.
inline constexpr size_t kCallerNameLength = 17;

// The caller as the drop file names them: the name on the line of its form
// that holds the real name or the alias, as chosen (DOOR.SYS's real name is
// its 10th line), cut to 17 characters, its unsafe bytes replaced
// (shown_text.h); and the node, as the choice has it or else as the file's
// own node line gives it (DOOR.SYS line 4, DOOR32.SYS line 11), when it is a
// number. The file is read only as far as these lines.
struct DropFileCaller {
  std::string name;
  std::optional<int> node = std::nullopt;
};
DropFileCaller ReadCaller(Host& host, const std::string& board_root,
                          const DropFileChoice& drop_file);

// What a door that talks to the caller itself reads of the drop file: the
// caller as ReadCaller reads them, whether their terminal shows ANSI
// (DOOR.SYS line 20 GR, or NG and 7E for none; DOOR32.SYS line 10 and
// DORINFO line 10, 0 for none; CHAIN.TXT line 14), the minutes they have left
// (DOOR.SYS line 19, DOOR32.SYS line 9, DORINFO line 12, CHAIN.TXT line 16's
// seconds), and the socket handle of a DOOR32.SYS of comm type 2 (line 1)
// on line 2. A line that is missing or not as its form writes it gives
// nothing. The file is read only as far as these lines.
enum class DoorGraphics { kUnknown, kNone, kAnsi };
struct DoorCaller {
  DropFileCaller caller;
  DoorGraphics graphics = DoorGraphics::kUnknown;
  std::optional<int> minutesLeft;
  std::optional<std::uint64_t> socket;
};
DoorCaller ReadDoorCaller(Host& host, const std::string& board_root,
                          const DropFileChoice& drop_file);

// The cut and the replacement of unsafe bytes.
std::string ShownCallerName(std::string name);

}  // namespace quorl

#endif  // QUORL_BOARD_CALLER_NAME_H_
