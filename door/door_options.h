// quorldoor's command line: [DROPFILE] [--ascii | --utf8] [--as-of DATE].
#ifndef QUORL_DOOR_DOOR_OPTIONS_H_
#define QUORL_DOOR_DOOR_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace quorl {

struct DoorOptions {
  std::string dropFile;  // empty: [dropfile] and QUORL_NODE, as quorl chooses
  bool ascii = false;    // plain text whatever the drop file says
  bool utf8 = false;     // UTF-8 rather than code page 437
  std::optional<Date> asOf;
};

// The options, or nothing with `error` saying what is wrong.
std::optional<DoorOptions> ParseDoorOptions(const std::vector<std::string>& args,
                                            std::string& error);

inline constexpr const char kDoorUsage[] =
    "usage: quorldoor [DROPFILE] [--ascii | --utf8] [--as-of DATE]\n"
    "\n"
    "The statistics door: the board runs it as a door, and the caller browses\n"
    "the door list, the doors most played, the top callers, their own plays,\n"
    "a door's own page and the last plays, on standard input and output.\n"
    "\n"
    "  DROPFILE      the drop file the board wrote (DOOR.SYS, DOOR32.SYS,\n"
    "                DORINFO<n>.DEF or CHAIN.TXT); without it, the one quorl\n"
    "                reads ([dropfile] in quorl.toml, QUORL_DROPFILE, QUORL_NODE)\n"
    "  --ascii       plain text, for a caller without ANSI\n"
    "  --utf8        ANSI with UTF-8 characters ([door] utf8 in quorl.toml)\n"
    "  --as-of DATE  count the periods to DATE (YYYY-MM-DD), not today\n"
    "  --help        this text\n"
    "  --version     the version\n";

}  // namespace quorl

#endif  // QUORL_DOOR_DOOR_OPTIONS_H_
