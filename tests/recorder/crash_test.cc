// Runs that crash or are killed while writing leave the old files or the new
// ones, never a part of either, and the next run no litter.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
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

TEST(CrashTest, ACrashBetweenScratchWriteAndRenameLeavesOldOrNewFiles) {
  TempBoard board;
  board.SetUp(DoorNames(200));
  TestHost setup(board.dir());
  InitialiseStatistics(setup);
  RecordDoorUse(setup, "1");
  auto old_files = Snapshot(board.dir());
  TempBoard finished;
  finished.CopyFrom(board.dir());
  TestHost complete(finished.dir());
  RecordDoorUse(complete, "5");
  auto new_files = Snapshot(finished.dir());

  // Files with names like a scratch file's that are not this system's stay.
  const char* const strangers[] = {".quorl-old", ".quorl-ABCDEFG", "x.quorl-ABCDEF",
                                   ".QUORL-ABCDEF", "BBS/DISP/.quorl-AB.DEF"};
  for (const char* name : strangers) board.Write(name, "keep");
  std::set<std::string> expected = FileNames(board.dir());

  for (int crash = 1; crash <= 3; ++crash) {
    SCOPED_TRACE(crash);
    for (const char* name : kWrittenFiles) board.Write(name, old_files[name]);
    TestHost host(board.dir());
    host.crashBeforeRename = crash;
    EXPECT_THROW(RecordDoorUse(host, "5"), TestHost::SimulatedCrash);
    // The files renamed before the crash are new, the others old.
    for (int i = 0; i < 3; ++i) {
      const char* name = kWrittenFiles[i];
      EXPECT_TRUE(board.Read(name) == (i + 1 < crash ? new_files : old_files)[name]) << name;
    }
    // The crashed run's scratch file is left; those of earlier crashes are gone.
    std::set<std::string> litter = FileNames(board.dir());
    for (const std::string& name : expected) litter.erase(name);
    ASSERT_EQ(litter.size(), 1u);
    EXPECT_TRUE(IsScratchName(fs::path(*litter.begin()).filename().string())) << *litter.begin();
  }

  // A scratch file that a live run is writing outlives the clean-up.
  TestHost live_writer(board.dir());
  std::string live;
  std::unique_ptr<WritableFile> live_file;
  ASSERT_EQ(live_writer.CreateTempFile("BBS/DISP", kScratchPrefix, "", &live, &live_file), 0);
  expected.insert(live);

  for (const char* name : kWrittenFiles) board.Write(name, old_files[name]);
  TestHost next(board.dir());
  RecordDoorUse(next, "5");
  for (const char* name : kWrittenFiles) EXPECT_TRUE(board.Read(name) == new_files[name]) << name;
  EXPECT_EQ(FileNames(board.dir()), expected);
  live_file->Close();
}

TEST(CrashTest, KilledRunsLeaveOldOrNewFilesAndTheNextRunNoLitter) {
  TempBoard board;
  board.SetUp(DoorNames(1000));
  ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
  ASSERT_EQ(RunProcess(QuorlProgram(), {"1"}, board.dir()).status, 0);  // a first DOORS.RIP
  auto old_files = Snapshot(board.dir());
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProcess(QuorlProgram(), {"1000"}, board.dir()).status, 0);
  auto run_time = std::chrono::steady_clock::now() - start;
  auto new_files = Snapshot(board.dir());

  std::mt19937 random(20261213);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(run_time).count());
  int torn = 0;
  for (int kill = 0; kill < 12; ++kill) {
    for (const char* name : kWrittenFiles) board.Write(name, old_files[name]);
    std::intptr_t run = StartProcess(QuorlProgram(), {"1000"}, board.dir());
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    KillProcess(run);
    for (const char* name : kWrittenFiles) {
      std::string bytes = board.Read(name);
      if (bytes != old_files[name] && bytes != new_files[name]) ++torn;
    }
  }
  EXPECT_EQ(torn, 0);

  for (const char* name : kWrittenFiles) board.Write(name, old_files[name]);
  ASSERT_EQ(RunProcess(QuorlProgram(), {"1000"}, board.dir()).status, 0);
  EXPECT_TRUE(Snapshot(board.dir()) == new_files);  // the same files, and no other
}

}  // namespace
}  // namespace quorl::testing
