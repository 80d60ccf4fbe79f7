// Several runs on one board at once: the board lock lets one in at a time.

#include "board/board_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "initialiser/initialiser_run.h"
#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
#include "tests/test_support.h"
#include "util/fatal_report.h"
#include "util/files.h"
#include "util/text_reader.h"

namespace quorl::testing {
namespace {

namespace fs = std::filesystem;

TEST(BoardLockTest, SeveralRunsAtOnceCountEveryUse) {
  TempBoard board;
  board.SetUp(DoorNames(100));
  ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
  ASSERT_EQ(RunProcess(QuorlProgram(), {"0"}, board.dir()).status,
            0);  // counts in their " 0 " form
  std::vector<std::string> before = Records(board.Read("QUORL.STA"));

  constexpr int kProcesses = 4, kRunsEach = 5;
  std::vector<std::thread> loops;
  std::vector<int> failures(kProcesses, 0);
  for (int p = 0; p < kProcesses; ++p) {
    loops.emplace_back([&, p] {
      for (int run = 0; run < kRunsEach; ++run) {
        if (RunProcess(QuorlProgram(), {"7"}, board.dir()).status != 0) ++failures[p];
      }
    });
  }
  for (std::thread& loop : loops) loop.join();

  EXPECT_EQ(failures, std::vector<int>(kProcesses, 0));
  std::vector<std::string> after = Records(board.Read("QUORL.STA"));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after[6].find("| " + std::to_string(kProcesses * kRunsEach) + " |"), std::string::npos)
      << after[6];
  after[6] = before[6];
  EXPECT_TRUE(after == before) << "a door other than 7 changed";
  EXPECT_EQ(FileNames(board.dir()),
            (std::set<std::string>{"QUORL.CFG", "QUORL.STA", "BBS/WCWORK/NODE1/DOOR.SYS",
                                   "BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"}));
}

// Runs on several nodes at once each get the board in turn: every run takes
// the lock within the wait, none takes it while another holds it. (How
// evenly the waiting runs are let in is measured by scripts/lock-bench.)
TEST(BoardLockTest, RunsOnSeveralNodesTakeTurns) {
  TempBoard board;
  board.SetUp({"One"});
  constexpr int kNodes = 3, kRunsEach = 12;
  std::mutex mutex;
  int holders = 0, most_holders = 0, failures = 0, runs = 0;
  std::vector<std::thread> nodes;
  for (int n = 0; n < kNodes; ++n) {
    nodes.emplace_back([&] {
      std::unique_ptr<Host> host = NewSystemHost(board.dir());
      for (int run = 0; run < kRunsEach; ++run) {
        std::unique_ptr<FileLock> lock;
        const int err = host->LockFile("QUORL.CFG", kBoardLockWait, &lock);
        {
          std::lock_guard guard(mutex);
          failures += err != 0;
          most_holders = std::max(most_holders, ++holders);
          ++runs;
        }
        std::this_thread::yield();  // the run
        {
          std::lock_guard guard(mutex);
          --holders;
        }
        lock.reset();
      }
    });
  }
  for (std::thread& node : nodes) node.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(runs, kNodes * kRunsEach);
  EXPECT_EQ(most_holders, 1);
}

// quorlset has nowhere to leave its work: it fails. (quorl queues its use:
// no_use_lost_test.cc.)
TEST(BoardLockTest, ALockHeldPastTheWaitIsPermissionDenied) {
  TempBoard board;
  board.SetUp({"One", "Two"});
  board.Write("QUORL.STA", "");
  auto before = Snapshot(board.dir());
  const struct {
    const char* module;
    std::function<void(Host&)> run;
  } programs[] = {
      {"QUORLSET", [](Host& host) { InitialiseStatistics(host); }},
  };
  for (const auto& program : programs) {
    TestHost host(board.dir());
    host.lockHeldElsewhere = true;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(RunProgram(
                  program.module, host, [&] { program.run(host); }, out),
              kExitFatal);
    std::rewind(out);
    char report[200] = {};
    EXPECT_GT(std::fread(report, 1, sizeof report - 1, out), 0u);
    std::fclose(out);
    EXPECT_EQ(std::string(report).substr(0, 22), "\r\nPermission denied in") << program.module;
    EXPECT_TRUE(Snapshot(board.dir()) == before) << program.module;
  }
}

// quorl leaves its use in the queue when the lock is held past the wait: a
// complete run (status 0) that writes nothing on the caller's screen and
// changes none of the board's files.
TEST(BoardLockTest, ALockHeldPastTheWaitQueuesQuorlsUse) {
  TempBoard board;
  board.SetUp({"One", "Two"});
  board.Write("QUORL.STA", "");
  auto before = Snapshot(board.dir());
  TestHost host(board.dir());
  host.lockHeldElsewhere = true;
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(RunProgram(
                "QUORL", host, [&] { RecordDoorUse(host, "1"); }, out),
            kExitOk);
  EXPECT_EQ(std::ftell(out), 0L);
  std::fclose(out);
  auto after = Snapshot(board.dir());
  EXPECT_EQ(after.size(), before.size() + 2);  // the flag and the queued use
  EXPECT_TRUE(after.contains("QUORL.QUE"));
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
}

}  // namespace
}  // namespace quorl::testing
