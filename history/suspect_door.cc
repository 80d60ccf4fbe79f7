/*
 * Judges a door by the tail of its session list: a single session there that lasted and exited
 * with 0 ends the check with nothing, otherwise the reason quotes each session's figures.
 */
#include "history/suspect_door.h"

namespace quorl {

std::optional<std::string> SuspectReason(const std::vector<SessionEnd>& last) {
  if (last.size() < kSuspectSessions) return std::nullopt;
  bool all_short = true, all_failed = true;
  std::string sessions;
  for (size_t i = last.size() - kSuspectSessions; i < last.size(); ++i) {
    const SessionEnd& end = last[i];
    const bool short_one = end.seconds < kShortSession, failed = end.status != 0;
    if (!short_one && !failed) return std::nullopt;
    all_short &= short_one;
    all_failed &= failed;
    if (!sessions.empty()) sessions += ", ";
    sessions += std::to_string(end.seconds) + " s status " + std::to_string(end.status);
  }
  // Three sessions of 1 s status 1 leave both flags set, a 1 s status 0 beside a 600 s status 3
  // clears both; either way the wording naming both conditions is used.
  const std::string how = all_short && !all_failed ? "ended within 10 seconds"
                          : all_failed && !all_short
                              ? "ended with a non-zero status"
                              : "ended within 10 seconds or with a non-zero status";
  return "the last 3 sessions " + how + " (" + sessions + ")";
}

}  // namespace quorl
