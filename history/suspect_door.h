// A door that has stopped working: its last three timed sessions each ended
// within 10 seconds or with a non-zero exit status. The sysop sees it before
// the callers complain.
#ifndef QUORL_HISTORY_SUSPECT_DOOR_H_
#define QUORL_HISTORY_SUSPECT_DOOR_H_

#include <optional>
#include <string>
#include <vector>

#include "history/log_entry.h"

namespace quorl {

inline constexpr size_t kSuspectSessions = 3;
inline constexpr long kShortSession = 10;  // seconds: shorter is no real play

// Why a door whose last sessions (oldest first) are `last` looks broken;
// nothing when it does not, or when fewer than three sessions are known.
std::optional<std::string> SuspectReason(const std::vector<SessionEnd>& last);

}  // namespace quorl

#endif  // QUORL_HISTORY_SUSPECT_DOOR_H_
