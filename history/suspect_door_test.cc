/*
 * Feeds session lists to SuspectReason and compares the whole sentence, so wording, order and
 * figures are all pinned.
 */
#include "history/suspect_door.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(SuspectDoorTest, TheLastThreeSessionsDecide) {
  // The edge of the time limit is tried from both sides, 9 s and 10 s. A good session clears the
  // door even as the oldest of the last three, but has no say before them.
  const struct {
    std::vector<SessionEnd> last;  // oldest first
    const char* reason;            // nullptr: not suspect
  } cases[] = {
      {{}, nullptr},
      {{{1, 1}, {1, 1}}, nullptr},  // two are too few to tell
      {{{600, 0}, {1, 0}, {2, 0}, {9, 0}},
       "the last 3 sessions ended within 10 seconds (1 s status 0, 2 s status 0, 9 s status 0)"},
      {{{1, 0}, {2, 0}, {10, 0}}, nullptr},  // 10 seconds is a play
      {{{600, 1}, {30, 255}, {700, 139}},
       "the last 3 sessions ended with a non-zero status (600 s status 1, 30 s status 255, "
       "700 s status 139)"},
      {{{1, 0}, {600, 3}, {0, 127}},
       "the last 3 sessions ended within 10 seconds or with a non-zero status (1 s status 0, "
       "600 s status 3, 0 s status 127)"},
      {{{1, 1}, {1, 1}, {1, 1}, {600, 0}}, nullptr},  // the door works again
      {{{1, 1}, {600, 0}, {1, 1}, {1, 1}}, nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> reason = SuspectReason(c.last);
    if (c.reason == nullptr) {
      // The message is evaluated only on failure, when the optional does hold a text to
      // dereference.
      EXPECT_FALSE(reason) << *reason;
    } else {
      EXPECT_EQ(reason.value_or("(none)"), c.reason);
    }
  }
}

}  // namespace
}  // namespace quorl
