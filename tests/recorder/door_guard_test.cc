// A killed quorl takes its door with it: the door is hung up at once, and
// killed after a grace period when it ignores the hang-up.

#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// Starts quorl with `door` (a shell script that tells its process number
// through the FIFO "ready" and then runs on), kills quorl with SIGKILL, and
// says "gone" once the door has ended, or "running" when it still runs
// after 30 seconds (and then ends it). A zombie that no one has reaped yet
// is gone.
constexpr char kKillQuorl[] =
    "rm -f ready; mkfifo ready\n"
    "\"$QUORL\" 1 -- sh -c \"$DOOR\" </dev/null >/dev/null 2>&1 &\n"
    "quorl=$!\n"
    "read door < ready\n"
    "kill -KILL $quorl\n"
    "wait $quorl\n"
    "echo \"quorl ended with $?\"\n"
    "i=0\n"
    "while [ $i -lt 300 ]; do\n"
    "  state=$(cut -d' ' -f3 /proc/$door/stat 2>/dev/null)\n"
    "  if [ -z \"$state\" ] || [ \"$state\" = Z ]; then echo gone; exit 0; fi\n"
    "  sleep 0.1; i=$((i + 1))\n"
    "done\n"
    "kill -KILL $door; echo running\n";

TEST(DoorGuardTest, AKilledQuorlTakesItsDoorWithIt) {
  const struct {
    const char* what;
    const char* door;
  } cases[] = {
      {"a door that ends on the hang-up", "echo $$ > ready; exec sleep 1000"},
      {"a door that ignores it", "trap '' HUP; echo $$ > ready; exec sleep 1000"},
  };
  for (const auto& c : cases) {
    TempBoard board;
    board.SetUp({"One", "Two"}, "Jane Doe");
    board.Write("QUORL.STA", "");
    const ProcessResult run =
        RunProcess("/bin/sh", {"-c", kKillQuorl}, board.dir(),
                   {{"QUORL", QuorlProgram()}, {"DOOR", c.door}});
    EXPECT_EQ(run.out, "quorl ended with 137\ngone\n") << c.what << "\n" << run.err;
  }
}

}  // namespace
}  // namespace quorl::testing
