// Real boards: several runs at once, runs killed while writing, the node's own
// drop file, files written with Unix line ends.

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
#include "tests/fatal_text.h"
#include "tests/test_support.h"
#include "util/fatal_report.h"
#include "util/files.h"
#include "util/text_reader.h"

namespace quorl::testing {
namespace {

namespace fs = std::filesystem;

// Checks the recorder and the initialiser on temporary boards, partly in this process through
// TestHost, whose fields simulate faults, and partly as real processes. The usual path is to build
// a board, keep its files or records as a baseline, provoke contention, a crash or an unusual
// environment, and compare the files afterwards. FileNames and Records turn a board into values
// that compare whole, and the crash tests share kWrittenFiles to restore and check the same three
// files.
std::vector<std::string> DoorNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("Door number " + std::to_string(i));
  return names;
}

// The files of a board by path, without the scratch files of any run.
std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_directory()) names.insert(fs::relative(entry.path(), dir).generic_string());
  }
  return names;
}

// The four lines of each door's record in QUORL.STA.
std::vector<std::string> Records(const std::string& statistics) {
  TextReader file(statistics);
  std::vector<std::string> records;
  while (!file.AtEnd()) {
    std::string record;
    // A bar follows every line, the last included, so "One", "Node One", "03-07-1994" and " 1 "
    // become "One|Node One|03-07-1994| 1 |". Tests can then search for a whole field between bars.
    for (int line = 0; line < 4; ++line) (record += file.ReadLine()) += "|";
    records.push_back(record);
  }
  return records;
}

// The order matters: the crash test takes entry i to be the file replaced by rename i + 1.
const char* const kWrittenFiles[] = {"QUORL.STA", "BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"};

TEST(BoardLockTest, SeveralRunsAtOnceCountEveryUse) {
  TempBoard board;
  board.SetUp(DoorNames(100));
  ASSERT_EQ(RunProcess(QuorlsetProgram(), {}, board.dir()).status, 0);
  ASSERT_EQ(RunProcess(QuorlProgram(), {"0"}, board.dir()).status,
            0);  // counts in their " 0 " form
  std::vector<std::string> before = Records(board.Read("QUORL.STA"));

  constexpr int kProcesses = 4, kRunsEach = 5;
  std::vector<std::thread> loops;
  // Sized before the threads start, and thread p touches only element p, so the counts need no
  // mutex.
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
  // Index 6 is door 7. The 4 loops of 5 runs must give "| 20 |"; two runs that read the same count
  // and both wrote it back plus one would leave less.
  EXPECT_NE(after[6].find("| " + std::to_string(kProcesses * kRunsEach) + " |"), std::string::npos)
      << after[6];
  after[6] = before[6];
  EXPECT_TRUE(after == before) << "a door other than 7 changed";
  EXPECT_EQ(FileNames(board.dir()),
            (std::set<std::string>{"QUORL.CFG", "QUORL.STA", "BBS/WCWORK/NODE1/DOOR.SYS",
                                   "BBS/DISP/DOORS.BBS", "BBS/DISP/DOORS.RIP"}));
}

TEST(BoardLockTest, ALockHeldPastTheWaitIsPermissionDenied) {
  TempBoard board;
  board.SetUp({"One", "Two"});
  board.Write("QUORL.STA", "");
  auto before = Snapshot(board.dir());
  const struct {
    const char* module;
    std::function<void(Host&)> run;
  } programs[] = {
      {"QUORL", [](Host& host) { RecordDoorUse(host, "1"); }},
      {"QUORLSET", [](Host& host) { InitialiseStatistics(host); }},
  };
  for (const auto& program : programs) {
    TestHost host(board.dir());
    host.lockHeldElsewhere = true;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(RunProgram(
                  program.module, host, [&] { program.run(host); }, out),
              kExitFatal);
    // A stream switched from writing to reading has to be repositioned first, and the report
    // starts at the beginning.
    std::rewind(out);
    char report[200] = {};
    EXPECT_GT(std::fread(report, 1, sizeof report - 1, out), 0u);
    std::fclose(out);
    EXPECT_EQ(std::string(report).substr(0, 22), "\r\nPermission denied in") << program.module;
    EXPECT_TRUE(Snapshot(board.dir()) == before) << program.module;
  }
}

TEST(BoardLockTest, TheHostLockWaitsThenGivesUp) {
  TempBoard board;
#ifdef _WIN32
  board.Write("QUORL.CFG", "");  // the Windows lock is on the configuration
#endif
  std::unique_ptr<Host> holder = NewSystemHost(board.dir());
  std::unique_ptr<Host> other = NewSystemHost(board.dir());
  // Declared after the hosts, so the locks are released before the hosts are destroyed.
  std::unique_ptr<FileLock> held, second;
  ASSERT_EQ(holder->LockFile("QUORL.CFG", std::chrono::milliseconds(0), &held), 0);
  auto start = std::chrono::steady_clock::now();
  // The holder does not let go yet, so the call must use up its whole 100 ms; the next check
  // catches a return that comes too early.
  EXPECT_EQ(other->LockFile("QUORL.CFG", std::chrono::milliseconds(100), &second), EAGAIN);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // Released while the other run waits: it goes on.
  std::thread release([&] {
    // 30 ms falls well inside the 2000 ms that the other host is given, so the lock can change
    // hands during its wait. This thread alone touches held until the join.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    held.reset();
  });
  EXPECT_EQ(other->LockFile("QUORL.CFG", std::chrono::milliseconds(2000), &second), 0);
  release.join();
#ifdef _WIN32
  EXPECT_EQ(ListNames(board.dir()), std::vector<std::string>{"QUORL.CFG"});
#else
  EXPECT_EQ(ListNames(board.dir()), std::vector<std::string>{});  // the lock left no file
#endif
}

TEST(CrashTest, ACrashBetweenScratchWriteAndRenameLeavesOldOrNewFiles) {
  TempBoard board;
  board.SetUp(DoorNames(200));
  TestHost setup(board.dir());
  InitialiseStatistics(setup);
  // A use before the baseline, so that both door lists already exist and each of the three files
  // has an old version to go back to.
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
    // Only the three files are put back. The scratch file of the previous crash stays, so this run
    // has something to clear away.
    for (const char* name : kWrittenFiles) board.Write(name, old_files[name]);
    TestHost host(board.dir());
    host.crashBeforeRename = crash;
    EXPECT_THROW(RecordDoorUse(host, "5"), TestHost::SimulatedCrash);
    // The files renamed before the crash are new, the others old.
    for (int i = 0; i < 3; ++i) {
      const char* name = kWrittenFiles[i];
      // With crash 2 the first file (0 + 1 < 2) is new, while the second (1 + 1 < 2 fails) and the
      // third are old. Crash 1 leaves all three old, and crash 3 only the last.
      EXPECT_TRUE(board.Read(name) == (i + 1 < crash ? new_files : old_files)[name]) << name;
    }
    // The crashed run's scratch file is left; those of earlier crashes are gone.
    std::set<std::string> litter = FileNames(board.dir());
    for (const std::string& name : expected) litter.erase(name);
    // Exactly one also means that this run removed the scratch file of the crash before it. An
    // assertion, since the next line dereferences the first element.
    ASSERT_EQ(litter.size(), 1u);
    EXPECT_TRUE(IsScratchName(fs::path(*litter.begin()).filename().string())) << *litter.begin();
  }

  // A scratch file that a live run is writing outlives the clean-up.
  TestHost live_writer(board.dir());
  std::string live;
  std::unique_ptr<WritableFile> live_file;
  ASSERT_EQ(live_writer.CreateTempFile("BBS/DISP", kScratchPrefix, &live, &live_file), 0);
  // Expected from now on, so the final comparison of names fails if the next run deletes it, or
  // keeps the one from the third crash.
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
      // Old and new files may be mixed after a kill; what counts as torn is a single file that
      // equals neither version.
      if (bytes != old_files[name] && bytes != new_files[name]) ++torn;
    }
  }
  EXPECT_EQ(torn, 0);

  // Scratch files from the twelve kills are not removed by the test, so this last run has to deal
  // with them.
  for (const char* name : kWrittenFiles) board.Write(name, old_files[name]);
  ASSERT_EQ(RunProcess(QuorlProgram(), {"1000"}, board.dir()).status, 0);
  EXPECT_TRUE(Snapshot(board.dir()) == new_files);  // the same files, and no other
}

TEST(DropFileTest, TheNodeOrThePathFromTheEnvironment) {
  TempBoard board;
  board.SetUp({"One"}, "Node One");
  board.Write("BBS/WCWORK/NODE2/DOOR.SYS", DropFile("Node Two"));
  // One character longer than the 17 that are kept: "Node Two Five Five" is recorded as "Node Two
  // Five Fiv".
  board.Write("BBS/WCWORK/NODE255/DOOR.SYS", DropFile("Node Two Five Five"));
  board.Write("doors/node2/door.sys", DropFile("Elsewhere"));
  using Env = std::map<std::string, std::string>;
  // A path in QUORL_DROPFILE wins over QUORL_NODE, even over a node that would be refused alone,
  // and an empty path is an error rather than a fall back to the node.
  const struct {
    Env env;
    const char* outcome;  // the caller read, or the error
  } cases[] = {
      {{}, "Node One"},
      {{{"QUORL_NODE", "1"}}, "Node One"},
      {{{"QUORL_NODE", "2"}}, "Node Two"},
      {{{"QUORL_NODE", "255"}}, "Node Two Five Fiv"},
      {{{"QUORL_NODE", "3"}}, "Path not found"},
      {{{"QUORL_DROPFILE", "doors/node2/door.sys"}}, "Elsewhere"},
      {{{"QUORL_DROPFILE", board.Path("doors/node2/door.sys")}, {"QUORL_NODE", "abc"}},
       "Elsewhere"},
  // Taken as the system names it: on Linux no case matching and no
  // backslash; on Windows names are found whatever their case, and "\"
  // separates parts as "/" does.
#ifdef _WIN32
      {{{"QUORL_DROPFILE", "doors/node2/DOOR.SYS"}}, "Elsewhere"},
      {{{"QUORL_DROPFILE", "doors\\node2\\door.sys"}}, "Elsewhere"},
#else
      {{{"QUORL_DROPFILE", "doors/node2/DOOR.SYS"}}, "File not found"},
      {{{"QUORL_DROPFILE", "doors\\node2\\door.sys"}}, "File not found"},
#endif
      // Set but unusable.
      {{{"QUORL_DROPFILE", ""}}, "Bad file name"},
      {{{"QUORL_DROPFILE", ""}, {"QUORL_NODE", "2"}}, "Bad file name"},
      {{{"QUORL_NODE", ""}}, "Bad file name"},
      {{{"QUORL_NODE", "0"}}, "Bad file name"},
      {{{"QUORL_NODE", "abc"}}, "Bad file name"},
      {{{"QUORL_NODE", "2.5"}}, "Bad file name"},
      {{{"QUORL_NODE", "300"}}, "Bad file name"},
      {{{"QUORL_NODE", "256"}}, "Bad file name"},
      {{{"QUORL_NODE", "07"}}, "Bad file name"},
      {{{"QUORL_NODE", "+2"}}, "Bad file name"},
      {{{"QUORL_NODE", " 2"}}, "Bad file name"},
      {{{"QUORL_NODE", "2 "}}, "Bad file name"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.env) trace += name + "=\"" + value + "\" ";
    SCOPED_TRACE(trace);
    // Emptied for every case, so that each successful run records the first use and the count is "
    // 1 ".
    board.Write("QUORL.STA", "");
    auto before = Snapshot(board.dir());
    TestHost host(board.dir());
    host.env = c.env;
    std::string error = FatalText([&] { RecordDoorUse(host, "1"); });
    // The outcome column serves both ways: a run that succeeds where an error is expected fails on
    // the record, and an error where a caller is expected fails on the text.
    if (error == "(no error)") {
      EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0),
                "One|" + std::string(c.outcome) + "|03-07-1994| 1 |");
    } else {
      EXPECT_EQ(error, c.outcome);
      EXPECT_TRUE(Snapshot(board.dir()) == before);
    }
    if (std::string(c.outcome) == "Bad file name") {
      // Refused before the lock is taken or any file is read.
      host.lockHeldElsewhere = true;
      // With the lock held and reads failing, either step would change the error if it came before
      // the check of the variables.
      host.readFault = EIO;
      EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1"); }), "Bad file name");
    }
  }

  // The real environment reaches the program.
  board.Write("QUORL.STA", "");
  EXPECT_EQ(RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_NODE", "2"}}).status, 0);
  EXPECT_EQ(Records(board.Read("QUORL.STA")).at(0).substr(0, 13), "One|Node Two|");
  ProcessResult refused = RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_NODE", "07"}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out.substr(0, 15), "\r\nBad file name");
}

TEST(UnixLineEndsTest, ABoardWithUnixFilesGivesTheSameFiles) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/unix_board");  // QUORL.CFG, QUORL.STA and DOOR.SYS end lines in LF
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  // The expected files are those of small_board, so line ends on input must make no difference to
  // the output.
  ExpectGoldenFiles(DataDir() + "/small_board.expected", board.dir());
}

}  // namespace
}  // namespace quorl::testing
