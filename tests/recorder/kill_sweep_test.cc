// A kill at every call a run makes through the host, in turn: a run that
// queues a use, a door session whose use or end is queued, and the run that
// counts what they queued. After the next whole run every use is counted in
// QUORL.STA and logged once, every session's end logged once after its use
// (none is lost or doubled), and nothing is left in the queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "history/log_entry.h"
#include "recorder/door_session.h"
#include "recorder/recorder_run.h"
#include "tests/recorder/kill_point_host.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"

namespace quorl::testing {
namespace {

constexpr char kSettings[] = "[history]\nfile = 'QUORL.LOG'\n";

void SetUpBoard(TempBoard& board) {
  board.SetUp({"One", "Two", "Three"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
}

// What the log holds: each caller's uses and session ends, in order.
struct LogCounts {
  std::map<std::string, int> uses, sessions;
  std::map<int, int> doorUses;
  std::vector<std::string> order;  // "U caller" or "S caller", line by line
};
LogCounts CountLog(const TempBoard& board) {
  LogCounts counts;
  if (!Exists(board.Path("QUORL.LOG"))) return counts;
  const std::string log = board.Read("QUORL.LOG");
  size_t start = log.find("\r\n") + 2;
  for (size_t end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = log.substr(start, end - start);  // the entry's views are into it
    LogFields fields;
    const std::optional<LogEntry> entry = ParseLogRecord(line, fields);
    EXPECT_TRUE(entry) << line;
    if (!entry) continue;
    const std::string caller(entry->caller);
    if (entry->IsSessionEnd()) {
      counts.sessions[caller] += 1;
      counts.order.push_back("S " + caller);
    } else {
      counts.uses[caller] += 1;
      counts.doorUses[static_cast<int>(entry->door)] += 1;
      counts.order.push_back("U " + caller);
    }
  }
  EXPECT_EQ(start, log.size()) << "the log does not end with a whole line";
  return counts;
}

// QUORL.STA's count of each door agrees with the log's uses.
void ExpectStatisticsAgreeWithLog(const TempBoard& board, const LogCounts& counts) {
  const std::vector<std::string> records = Records(board.Read("QUORL.STA"));
  ASSERT_EQ(records.size(), 3u);
  for (int door = 1; door <= 3; ++door) {
    const std::string& record = records[door - 1];
    const std::string uses = record.substr(record.rfind('|', record.size() - 2) + 1);
    const int logged = counts.doorUses.contains(door) ? counts.doorUses.at(door) : 0;
    EXPECT_EQ(uses, " " + std::to_string(logged) + " |") << record;
  }
}

// Nothing is left for a run to look at: no queued file, no record.
void ExpectQueueEmpty(const TempBoard& board) {
  for (const std::string& name : FileNames(board.dir())) {
    EXPECT_FALSE(name.starts_with("QUORL.U") || name == "QUORL.PEN") << name;
  }
}

bool HasQueuedFile(const TempBoard& board) {
  for (const std::string& name : FileNames(board.dir())) {
    if (name.starts_with("QUORL.U")) return true;
  }
  return false;
}

// The next whole run, by Cy on door 1.
void RunNext(TempBoard& board) {
  board.SetCaller("Cy");
  KillPointHost next(board.dir());
  next.now.hour = 23;
  RecordDoorUse(next, "1");
}

// After the next whole run: what the log holds, checked against QUORL.STA,
// and nothing left in the queue.
LogCounts AfterTheNextRun(TempBoard& board) {
  RunNext(board);
  LogCounts counts = CountLog(board);
  ExpectStatisticsAgreeWithLog(board, counts);
  ExpectQueueEmpty(board);
  return counts;
}

// Bob's run by door 3 at 22:30, killed at its `kill_at`th call; true when
// it was killed, false when it ended first.
bool BobsRunKilledAt(TempBoard& board, int kill_at) {
  board.SetCaller("Bob");
  KillPointHost host(board.dir());
  host.now.hour = 22;
  host.now.minute = 30;
  host.killAt = kill_at;
  try {
    RecordDoorUse(host, "3");
  } catch (const TestHost::SimulatedCrash&) {
    return true;
  }
  return false;
}

// A run that queues Ann's use of door 3, killed at each of its calls in
// turn; and the same with a whole run that holds the lock going in at each
// call, the queuing run killed at a later one or not at all.
TEST(KillSweepTest, AKilledQueuingRunLeavesAUseTheNextRunCountsOrNone) {
  int points = 0;
  for (int interleave_at = 0;; ++interleave_at) {
    bool interleave_past_end = false;
    for (int kill_at = interleave_at + 1;; ++kill_at) {
      SCOPED_TRACE("a run going in at call " + std::to_string(interleave_at) + ", a kill at " +
                   std::to_string(kill_at));
      TempBoard board;
      SetUpBoard(board);
      board.SetCaller("Ann");
      KillPointHost queuing(board.dir());
      queuing.lockHeldElsewhere = true;
      queuing.killAt = kill_at;
      queuing.interleaveAt = interleave_at;
      bool went_in = false;
      queuing.interleave = [&] {
        went_in = true;
        KillPointHost holder(board.dir());
        holder.now.hour = 22;
        board.SetCaller("Bob");
        RecordDoorUse(holder, "2");
        board.SetCaller("Ann");
      };
      bool killed = false;
      try {
        EXPECT_EQ(RecordDoorUse(queuing, "3"), RunOutcome::kQueued);
      } catch (const TestHost::SimulatedCrash&) {
        killed = true;
      }
      if (interleave_at > 0 && !went_in) interleave_past_end = true;
      const bool queued = HasQueuedFile(board);
      LogCounts counts = AfterTheNextRun(board);
      // Counted once when the run queued it whole (or was not killed), and
      // never twice.
      EXPECT_LE(counts.uses["Ann"], 1);
      if (queued || !killed) {
        EXPECT_EQ(counts.uses["Ann"], 1);
      }
      EXPECT_EQ(counts.uses["Cy"], 1);
      ++points;
      if (!killed) break;
    }
    if (interleave_past_end) break;
  }
  EXPECT_GT(points, 100);
}

// A door session by Ann on door 2 whose use (and so its end) is queued, or
// whose use is counted and whose end finds the lock taken.
struct Session {
  const char* what;
  bool startQueued;
  bool lockFreeAtTheEnd = false;
};
constexpr Session kSessions[] = {{"a queued start", true},
                                 {"a queued start, the lock free at its end", true, true},
                                 {"a queued end", false}};

// Runs the session on `host`; true when it was killed.
bool RunSession(TempBoard& board, KillPointHost& host, const Session& session) {
  board.SetCaller("Ann");
  host.now.hour = 22;
  host.lockHeldElsewhere = session.startQueued;
  host.door = [&host, &session] { host.lockHeldElsewhere = !session.lockFreeAtTheEnd; };
  StringSink err;
  bool killed = false;
  try {
    EXPECT_EQ(RunDoorSession(host, {"2"}, {"door"}, err), 0);
  } catch (const TestHost::SimulatedCrash&) {
    killed = true;
  }
  return killed;
}

// The session killed at each of its calls in turn, and (the session whole)
// the run that counts what it queued.
TEST(KillSweepTest, AKilledSessionOrCountingRunLosesNoSessionAndDoublesNone) {
  for (const bool session_killed : {true, false}) {
    for (const Session& session : kSessions) {
      const std::string which = std::string(session_killed ? "the session" : "the counting run") +
                                " with " + session.what;
      int points = 0;
      for (int kill_at = 1;; ++kill_at) {
        SCOPED_TRACE(which + ", a kill at " + std::to_string(kill_at));
        TempBoard board;
        SetUpBoard(board);
        KillPointHost host(board.dir());
        host.killAt = session_killed ? kill_at : 0;
        bool killed = RunSession(board, host, session);
        if (!session_killed) {
          ASSERT_TRUE(HasQueuedFile(board));
          killed = BobsRunKilledAt(board, kill_at);
        }
        LogCounts counts = AfterTheNextRun(board);
        // Never twice, and a session's end only with its use.
        EXPECT_LE(counts.uses["Ann"], 1);
        EXPECT_LE(counts.sessions["Ann"], counts.uses["Ann"]);
        EXPECT_LE(counts.uses["Bob"], 1);
        if (!session_killed || !killed) {  // the session whole: both are there
          EXPECT_EQ(counts.uses["Ann"], 1);
          EXPECT_EQ(counts.sessions["Ann"], 1);
        }
        // The session's end after its use.
        const auto at = [&](const std::string& line) {
          return std::find(counts.order.begin(), counts.order.end(), line) - counts.order.begin();
        };
        if (counts.sessions["Ann"] == 1) {
          EXPECT_LT(at("U Ann"), at("S Ann"));
        }
        ++points;
        if (!killed) break;
      }
      EXPECT_GT(points, 20) << which;
    }
  }
}

// A run killed once QUORL.STA held its use and before the log did leaves
// its record; a use is queued after it. The next run, killed at each of
// its calls in turn, loses neither the record's line nor the queued use.
TEST(KillSweepTest, AKilledRunSettlingARecordLeftBehindLosesNothing) {
  int points = 0;
  for (int kill_at = 1;; ++kill_at) {
    SCOPED_TRACE("a kill at " + std::to_string(kill_at));
    TempBoard board;
    SetUpBoard(board);
    TestHost first(board.dir());
    first.crashAfterRename = 2;  // the record, then QUORL.STA
    EXPECT_THROW(RecordDoorUse(first, "2"), TestHost::SimulatedCrash);
    ASSERT_TRUE(Exists(board.Path("QUORL.PEN")));
    board.SetCaller("Ann");
    KillPointHost queuing(board.dir());
    queuing.lockHeldElsewhere = true;
    ASSERT_EQ(RecordDoorUse(queuing, "3"), RunOutcome::kQueued);

    const bool killed = BobsRunKilledAt(board, kill_at);
    LogCounts counts = AfterTheNextRun(board);
    EXPECT_EQ(counts.uses["Jane Doe"], 1);
    EXPECT_EQ(counts.uses["Ann"], 1);
    EXPECT_LE(counts.uses["Bob"], 1);
    EXPECT_EQ(counts.uses["Cy"], 1);
    ++points;
    if (!killed) break;
  }
  EXPECT_GT(points, 20);
}

// A session whose use's line could not be appended (it waits in the
// record): its end is queued after it, and the next run logs both.
TEST(KillSweepTest, ASessionWhoseUseLineWaitsHasItsEndLoggedAfterIt) {
  TempBoard board;
  SetUpBoard(board);
  board.SetCaller("Ann");
  KillPointHost host(board.dir());
  host.failToAppend = "QUORL.LOG";
  StringSink err;
  EXPECT_EQ(RunDoorSession(host, {"2"}, {"door"}, err), 0);
  EXPECT_TRUE(Exists(board.Path("QUORL.PEN")));
  EXPECT_TRUE(HasQueuedFile(board));
  LogCounts counts = AfterTheNextRun(board);
  EXPECT_EQ(counts.order, (std::vector<std::string>{"U Ann", "S Ann", "U Cy"}));
}

}  // namespace
}  // namespace quorl::testing
