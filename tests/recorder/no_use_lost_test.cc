// No use is lost to a kill or to the board lock: a run that cannot take the
// lock in time queues its use for the next run that holds it, and a kill
// between two writes leaves a record that the next run settles, so every
// use is counted in QUORL.STA and logged once.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/settings.h"
#include "recorder/recorder_run.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

constexpr char kHeader[] = "time,node,door,name,caller,seconds,status\r\n";

// The test host with a clock the test sets, and a kill at the removal of a
// file whose name starts with `crashOnRemove`.
class ClockHost : public TestHost {
 public:
  using TestHost::TestHost;
  LocalTime now{{1994, 3, 7}, 21, 7, 33, 60};
  std::string crashOnRemove;
  LocalTime Now() override { return now; }
  int Remove(const std::string& path) override {
    if (!crashOnRemove.empty() && path.starts_with(crashOnRemove)) throw SimulatedCrash{};
    return TestHost::Remove(path);
  }
};

Settings WithHistory() {
  Settings settings;
  settings.path = "quorl.toml";
  settings.history = HistorySettings{"QUORL.LOG"};
  return settings;
}

// The files of the queue and the record of a run in flight.
std::set<std::string> QueueFiles(const TempBoard& board) {
  std::set<std::string> names;
  for (const std::string& name : FileNames(board.dir())) {
    if (name.starts_with("QUORL.Q") || name.starts_with("QUORL.U") || name == "QUORL.PEN") {
      names.insert(name);
    }
  }
  return names;
}

// A board where Jane Doe used door 2 at 21:07:33 (logged when `settings`
// has a history), then Ann (door 3, 22:07:33) and Bob (door 2, 22:08:33)
// found the board locked past the wait and queued their uses.
void SetUpQueuedUses(TempBoard& board, const Settings& settings) {
  board.SetUp({"One", "Two", "Three"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  ClockHost first(board.dir());
  ASSERT_EQ(RecordDoorUse(first, "2", settings), RunOutcome::kRecorded);
  const std::map<std::string, std::string> before = Snapshot(board.dir());

  ClockHost held(board.dir());
  held.lockHeldElsewhere = true;
  held.now.hour = 22;
  board.SetCaller("Ann");
  EXPECT_EQ(RecordDoorUse(held, "3", settings), RunOutcome::kQueued);
  held.now.minute = 8;
  board.SetCaller("Bob");
  EXPECT_EQ(RecordDoorUse(held, "2", settings), RunOutcome::kQueued);
  // A door 0 and a door that is none queue nothing.
  EXPECT_EQ(RecordDoorUse(held, "0", settings), RunOutcome::kNotCounted);

  // Only the queue was added: the flag and a file for each use.
  std::map<std::string, std::string> after = Snapshot(board.dir());
  std::set<std::string> added;
  for (const auto& [name, bytes] : after) {
    if (!before.contains(name)) {
      added.insert(name);
    } else if (name != "BBS/WCWORK/NODE1/DOOR.SYS") {
      EXPECT_EQ(bytes, before.at(name)) << name;
    }
  }
  ASSERT_EQ(added.size(), 3u);
  EXPECT_TRUE(added.contains("QUORL.QUE"));
  for (const std::string& name : added) {
    EXPECT_TRUE(name == "QUORL.QUE" || (name.starts_with("QUORL.U") && name.size() == 13)) << name;
  }
}

TEST(NoUseLostTest, AUseThatFindsTheBoardLockedIsCountedByTheNextRun) {
  for (const bool history : {true, false}) {
    SCOPED_TRACE(history ? "with a history" : "without settings");
    const Settings settings = history ? WithHistory() : Settings{};
    TempBoard board;
    SetUpQueuedUses(board, settings);
    ClockHost next(board.dir());
    next.now.hour = 23;
    board.SetCaller("Cy");
    EXPECT_EQ(RecordDoorUse(next, "1", settings), RunOutcome::kRecorded);
    // The queued uses first, in the order they were made, each with its own
    // moment and caller; then the run's own.
    EXPECT_EQ(Records(board.Read("QUORL.STA")),
              (std::vector<std::string>{"One|Cy|03-07-1994| 1 |", "Two|Bob|03-07-1994| 2 |",
                                        "Three|Ann|03-07-1994| 1 |"}));
    if (history) {
      EXPECT_EQ(board.Read("QUORL.LOG"), std::string(kHeader) +
                                             "1994-03-07T21:07:33+01:00,1,2,Two,Jane Doe,,\r\n"
                                             "1994-03-07T22:07:33+01:00,1,3,Three,Ann,,\r\n"
                                             "1994-03-07T22:08:33+01:00,1,2,Two,Bob,,\r\n"
                                             "1994-03-07T23:07:33+01:00,1,1,One,Cy,,\r\n");
    } else {
      EXPECT_FALSE(Exists(board.Path("QUORL.LOG")));
    }
    EXPECT_TRUE(QueueFiles(board).empty());
  }
}

// Counts each door's lines in the log and checks the log's shape.
std::map<int, int> LoggedUses(const std::string& log, std::map<std::string, int>* callers) {
  std::map<int, int> doors;
  EXPECT_TRUE(log.starts_with(kHeader));
  size_t start = sizeof kHeader - 1;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = log.substr(start, end - start);
    const size_t door_at = line.find(',', line.find(',') + 1) + 1;
    doors[std::stoi(line.substr(door_at))] += 1;
    EXPECT_TRUE(line.ends_with(",,")) << line;  // a use: no seconds, no status
    const std::string fields = line.substr(0, line.size() - 2);
    (*callers)[fields.substr(fields.rfind(',') + 1)] += 1;
  }
  EXPECT_EQ(start, log.size()) << "the log does not end with a whole line";
  return doors;
}

// A kill at every step of a run that counts queued uses and its own: after
// the next run, every use in QUORL.STA is logged once, every queued use is
// counted once, and the queue and the record are gone.
TEST(NoUseLostTest, AKillAtAnyStepLosesNoUseAndCountsNoneTwice) {
  struct Kill {
    const char* what;
    int beforeRename = 0, afterRename = 0;
    const char* onRemove = "";
  };
  const Kill kills[] = {
      {"after the queue's flag became the record", 0, 1},
      {"before the record replaces the flag", 2, 0},
      {"after the record replaced the flag, before QUORL.STA", 0, 2},
      {"before QUORL.STA is replaced", 3, 0},
      {"after QUORL.STA is replaced, before the log", 0, 3},
      {"after the log, before the queued files go", 0, 0, "QUORL.U"},
      {"before the record goes", 0, 0, "QUORL.PEN"},
      {"after the door list", 0, 4},
      {"no kill", 0, 0},
  };
  for (const Kill& kill : kills) {
    SCOPED_TRACE(kill.what);
    const Settings settings = WithHistory();
    TempBoard board;
    SetUpQueuedUses(board, settings);
    ClockHost killed(board.dir());
    killed.now.hour = 23;
    killed.crashBeforeRename = kill.beforeRename;
    killed.crashAfterRename = kill.afterRename;
    killed.crashOnRemove = kill.onRemove;
    board.SetCaller("Cy");
    const bool crashes = kill.beforeRename + kill.afterRename != 0 || *kill.onRemove != '\0';
    if (crashes) {
      EXPECT_THROW(RecordDoorUse(killed, "1", settings), TestHost::SimulatedCrash);
    } else {
      RecordDoorUse(killed, "1", settings);
    }

    ClockHost next(board.dir());
    next.now.hour = 23;
    next.now.minute = 30;
    board.SetCaller("Dee");
    RecordDoorUse(next, "1", settings);

    std::map<std::string, int> callers;
    const std::map<int, int> logged = LoggedUses(board.Read("QUORL.LOG"), &callers);
    const std::vector<std::string> records = Records(board.Read("QUORL.STA"));
    ASSERT_EQ(records.size(), 3u);
    for (int door = 1; door <= 3; ++door) {
      const std::string& record = records[door - 1];
      const std::string uses = record.substr(record.rfind('|', record.size() - 2) + 1);
      EXPECT_EQ(uses, " " + std::to_string(logged.contains(door) ? logged.at(door) : 0) + " |")
          << record;
    }
    EXPECT_EQ(callers["Jane Doe"], 1);
    EXPECT_EQ(callers["Ann"], 1);
    EXPECT_EQ(callers["Bob"], 1);
    EXPECT_EQ(callers["Dee"], 1);
    EXPECT_LE(callers["Cy"], 1);  // Cy's run, killed before QUORL.STA held it, counted nothing
    EXPECT_TRUE(QueueFiles(board).empty());
  }
}

// A kill after QUORL.STA holds a use and before its line is in the log: the
// next run writes the line, once, and then its own.
TEST(NoUseLostTest, TheNextRunWritesAMissingLogLineOnce) {
  TempBoard board;
  board.SetUp({"One", "Two"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  const Settings settings = WithHistory();
  ClockHost killed(board.dir());
  killed.crashAfterRename = 2;  // QUORL.STA is the run's second replacement, after the record
  EXPECT_THROW(RecordDoorUse(killed, "2", settings), TestHost::SimulatedCrash);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(1), "Two|Jane Doe|03-07-1994| 1 |");
  EXPECT_FALSE(Exists(board.Path("QUORL.LOG")));
  EXPECT_TRUE(Exists(board.Path("QUORL.PEN")));

  ClockHost next(board.dir());
  next.now.minute = 9;
  board.SetCaller("Bob");
  RecordDoorUse(next, "1", settings);
  EXPECT_EQ(board.Read("QUORL.LOG"), std::string(kHeader) +
                                         "1994-03-07T21:07:33+01:00,1,2,Two,Jane Doe,,\r\n"
                                         "1994-03-07T21:09:33+01:00,1,1,One,Bob,,\r\n");
  EXPECT_FALSE(Exists(board.Path("QUORL.PEN")));

  // Without settings a run leaves no record and reads none but the check.
  TempBoard plain;
  plain.SetUp({"One"});
  plain.Write("QUORL.STA", "");
  ClockHost plain_killed(plain.dir());
  plain_killed.crashAfterRename = 1;
  EXPECT_THROW(RecordDoorUse(plain_killed, "1", Settings{}), TestHost::SimulatedCrash);
  EXPECT_TRUE(QueueFiles(plain).empty());
}

}  // namespace
}  // namespace quorl::testing
