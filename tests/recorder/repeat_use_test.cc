// [count] repeat: a caller who opens a door again within the repeat time of
// their last counted use of it is counted once, in QUORL.STA and the log.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "recorder/recorder_run.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"

namespace quorl::testing {
namespace {

constexpr char kSettings[] = "[history]\nfile = 'QUORL.LOG'\n[count]\nrepeat = '10m'\n";
constexpr char kHeader[] = "time,node,door,name,caller,seconds,status\r\n";

// The test host with a clock the test sets.
struct ClockHost : TestHost {
  using TestHost::TestHost;
  LocalTime now{{1994, 3, 7}, 21, 0, 0, 60};
  LocalTime Now() override { return now; }
  Date Today() override { return now.date; }
};

struct Use {
  int hour, minute, second;
  const char* caller;
  const char* door;
  bool counted;
  int offset = 60;  // the clock's minutes ahead of UTC
};

// The log's use lines of `uses` that are counted, as the log writes them.
std::string LoggedUses(const std::vector<Use>& uses) {
  std::string log = kHeader;
  for (const Use& use : uses) {
    if (!use.counted) continue;
    char time[40];
    std::snprintf(time, sizeof time, "1994-03-07T%02d:%02d:%02d%c%02d:00", use.hour, use.minute,
                  use.second, use.offset < 0 ? '-' : '+', std::abs(use.offset) / 60);
    log += std::string(time) + ",1," + use.door + "," + (use.door[0] == '1' ? "One" : "Two") + "," +
           use.caller + ",,\r\n";
  }
  return log;
}

// Each sequence of uses, run one after the other on a new board: which are
// counted, in QUORL.STA and in the log alike.
TEST(RepeatUseTest, AUseWithinTheRepeatTimeOfTheLastCountedOneIsNotCounted) {
  const struct {
    const char* what;
    std::vector<Use> uses;
  } cases[] = {
      {"again 5 minutes later",
       {{21, 0, 0, "Jane Doe", "1", true}, {21, 5, 0, "Jane Doe", "1", false}}},
      {"at the repeat time and a second after it",
       {{21, 0, 0, "Jane Doe", "1", true},
        {21, 10, 0, "Jane Doe", "1", false},
        {21, 10, 1, "Jane Doe", "1", true}}},
      {"measured from the last use counted",
       {{21, 0, 0, "Jane Doe", "1", true},
        {21, 8, 0, "Jane Doe", "1", false},
        {21, 12, 0, "Jane Doe", "1", true},
        {21, 20, 0, "Jane Doe", "1", false}}},
      {"the caller in another case (code page 437's letters too), blanks after",
       {{21, 0, 0, "J\x84nne Doe", "1", true}, {21, 1, 0, "J\x8Enne DOE  ", "1", false}}},
      {"another caller, another door",
       {{21, 0, 0, "Jane Doe", "1", true},
        {21, 1, 0, "John Doe", "1", true},
        {21, 2, 0, "Jane Doe", "2", true},
        {21, 3, 0, "Jane Doe", "2", false}}},
      {"the clock put back an hour: the same moments on another offset",
       {{21, 0, 0, "Jane Doe", "1", true, 60},
        {20, 4, 0, "Jane Doe", "1", false, 0},
        {20, 11, 0, "Jane Doe", "1", true, 0}}},
      {"a use logged before the one judged, as a clock put back leaves it",
       {{21, 30, 0, "Jane Doe", "1", true}, {21, 25, 0, "Jane Doe", "1", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempBoard board;
    board.SetUp({"One", "Two"});
    board.Write("QUORL.STA", "");
    board.Write("quorl.toml", kSettings);
    ClockHost host(board.dir());
    int counted[3] = {};
    for (const Use& use : c.uses) {
      board.SetCaller(use.caller);
      host.now = {{1994, 3, 7}, use.hour, use.minute, use.second, use.offset};
      EXPECT_EQ(RecordDoorUse(host, use.door),
                use.counted ? RunOutcome::kRecorded : RunOutcome::kNotCounted);
      if (use.counted) ++counted[use.door[0] - '0'];
    }
    const std::vector<std::string> records = Records(board.Read("QUORL.STA"));
    for (int door = 1; door <= 2; ++door) {
      const std::string record = records.at(static_cast<size_t>(door - 1));
      EXPECT_EQ(record.substr(record.rfind('|', record.size() - 2)),
                "| " + std::to_string(counted[door]) + " |")
          << record;
    }
    std::string log = LoggedUses(c.uses);
    // The log holds the caller's name in UTF-8.
    for (const auto& [cp437, utf8] :
         {std::pair{"\x84", "\xC3\xA4"}, std::pair{"\x8E", "\xC3\x84"}}) {
      for (size_t at; (at = log.find(cp437)) != std::string::npos;) log.replace(at, 1, utf8);
    }
    EXPECT_EQ(board.Read("QUORL.LOG"), log);
  }
}

// A queued use is judged by its own time when the next run counts it, and
// the uses counted before it in that run count for it.
TEST(RepeatUseTest, AQueuedUseIsJudgedByItsOwnTime) {
  TempBoard board;
  board.SetUp({"One", "Two"});
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
  ClockHost host(board.dir());
  const auto use = [&](int minute, bool locked) {
    host.now = {{1994, 3, 7}, 21, minute, 0, 60};
    host.lockHeldElsewhere = locked;
    StringSink quiet;
    return RecordDoorUse(host, "1", quiet);
  };
  EXPECT_EQ(use(0, false), RunOutcome::kRecorded);
  EXPECT_EQ(use(3, true), RunOutcome::kQueued);      // a repeat of 21:00
  EXPECT_EQ(use(15, true), RunOutcome::kQueued);     // counted
  EXPECT_EQ(use(40, true), RunOutcome::kQueued);     // counted
  EXPECT_EQ(use(41, false), RunOutcome::kNotCounted);  // a repeat of the queued 21:40
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0), "One|Jane Doe|03-07-1994| 3 |");
  EXPECT_EQ(board.Read("QUORL.LOG"), std::string(kHeader) +
                                         "1994-03-07T21:00:00+01:00,1,1,One,Jane Doe,,\r\n"
                                         "1994-03-07T21:15:00+01:00,1,1,One,Jane Doe,,\r\n"
                                         "1994-03-07T21:40:00+01:00,1,1,One,Jane Doe,,\r\n");
}

// The log is read back from its end only until a use older than the repeat
// time (and the slack for queued uses): a use logged before that is not seen.
TEST(RepeatUseTest, TheLogIsReadBackOnlyAsFarAsTheRepeatTime) {
  TempBoard board;
  board.SetUp({"One"});
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
  // Old uses of a door named "One" by Jane Doe, on a later clock's
  // offset: read as far as them, they would make the use a repeat.
  std::string log = kHeader;
  log += "1994-03-07T22:05:00+02:00,1,1,One,Jane Doe,,\r\n";
  for (int i = 0; i < 3000; ++i) log += "1994-03-06T21:00:00+01:00,1,1,One,John Doe,,\r\n";
  board.Write("QUORL.LOG", log);
  ClockHost host(board.dir());
  host.now = {{1994, 3, 7}, 21, 10, 0, 60};
  EXPECT_EQ(RecordDoorUse(host, "1"), RunOutcome::kRecorded);
  EXPECT_EQ(board.Read("QUORL.LOG"), log + "1994-03-07T21:10:00+01:00,1,1,One,Jane Doe,,\r\n");
}

#ifndef _WIN32
// A repeat's door session is still logged, as a session's end alone:
// quorlstat counts one use and the time of both sessions.
TEST(RepeatUseTest, ARepeatsSessionIsLoggedWithoutAUse) {
  TempBoard board;
  board.SetUp({"One"});
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunProcess(QuorlProgram(), {"1", "--", "true"}, board.dir()).status, 0);
  }
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0).substr(0, 13), "One|Jane Doe|");
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0).substr(23), "| 1 |");
  const std::string log = board.Read("QUORL.LOG");
  size_t uses = 0, ends = 0;
  for (size_t at = log.find("\r\n") + 2; at < log.size(); at = log.find("\r\n", at) + 2) {
    const std::string line = log.substr(at, log.find("\r\n", at) - at);
    (line.ends_with(",,") ? uses : ends) += 1;
    EXPECT_NE(line.find(",1,1,One,Jane Doe,"), std::string::npos) << line;
  }
  EXPECT_EQ(uses, 1u);
  EXPECT_EQ(ends, 2u);
  const ProcessResult stat = RunProcess(QuorlstatProgram(), {"--json"}, board.dir());
  ASSERT_EQ(stat.status, 0) << stat.err;
  EXPECT_NE(stat.out.find("\"uses\": 1,"), std::string::npos) << stat.out;
  EXPECT_NE(stat.out.find("\"year\": 2,\n        \"all\": 2\n"), std::string::npos) << stat.out;
}
#endif

}  // namespace
}  // namespace quorl::testing
