#ifndef QUORL_TESTS_TEST_SUPPORT_H_
#define QUORL_TESTS_TEST_SUPPORT_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/forwarding_host.h"
#include "host/host.h"
#include "testing/fault_host.h"

namespace quorl::testing {

// The directory of the fixture files, and a fixture in it.
std::string DataDir();
std::string Fixture(const std::string& name);

// "Door number 1" to "Door number `count`".
std::vector<std::string> DoorNames(int count);
// The files below a directory by their relative paths, scratch files of any
// run included.
std::set<std::string> FileNames(const std::string& dir);
// The four lines of each door's record in a statistics file, joined by "|".
std::vector<std::string> Records(const std::string& statistics);
// The files a recorder run replaces on a board set up by TempBoard::SetUp.
inline const char* const kWrittenFiles[] = {"QUORL.STA", "BBS/DISP/DOORS.BBS",
                                            "BBS/DISP/DOORS.RIP"};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// The names in a directory, sorted.
std::vector<std::string> ListNames(const std::string& dir);

// Every file below a directory, by its path relative to it, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir);

// What a caller sees of a door list line: the display codes (@CLS@ and
// colour codes such as @0F@) take no column.
std::string Visible(const std::string& line);

// Lines joined with CR LF, each line ended.
std::string CrLf(const std::vector<std::string>& lines);

// A new, empty directory below the system's temporary directory
// (test_support_posix.cc or test_support_windows.cc, like RunProcess).
std::string MakeScratchDir();

// A scratch board: a directory that is removed with everything in it.
class TempBoard {
 public:
  TempBoard();
  ~TempBoard();
  TempBoard(const TempBoard&) = delete;
  TempBoard& operator=(const TempBoard&) = delete;

  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }
  std::string Read(const std::string& relative) const { return ReadBytes(Path(relative)); }
  // Writes a file, creating the directories on its way.
  void Write(const std::string& relative, const std::string& bytes) const;
  void MakeDir(const std::string& relative) const;
  // Copies a fixture directory's contents into the board.
  void CopyFrom(const std::string& fixture_dir) const;

  // A board with QUORL.CFG (board root "BBS"), the display directory and a
  // drop file naming `caller`; no statistics file.
  void SetUp(const std::vector<std::string>& door_names, const std::string& caller = "Jane Doe");
  void SetCaller(const std::string& caller) const;

 private:
  std::string dir_;
};

// A ten-line drop file whose 10th line is `caller`.
std::string DropFile(const std::string& caller);

// The host of a test: the real system's host below a board directory, with
// a fixed date that tests can change, an environment of its own, and faults
// on demand (testing/fault_host.h's, and more). Every other call goes to the
// real host.
class TestHost : public FaultHost {
 public:
  explicit TestHost(const std::string& board_dir);

  Date today{1994, 3, 7};
  // Called before every reading of the date, so a test can move it.
  std::function<void(Date&)> onToday;
  std::map<std::string, std::string> env;
  // The file written as the `failWrite`th of the run (1 for the first)
  // fails with `fault` after half of its bytes reached the disk.
  int failWrite = 0;
  int fault = 0;
  // Opening any file for reading fails with this errno value when set.
  int readFault = 0;
  // The board lock is held by another run for longer than any wait: taking
  // it fails at once, as the real host does once the wait is over.
  bool lockHeldElsewhere = false;
  // The `crashBeforeRename`th replacement of the run (1 for the first) ends
  // the run like a killed process, between the scratch write and the rename:
  // SimulatedCrash is thrown and the scratch file stays.
  int crashBeforeRename = 0;
  struct SimulatedCrash {};
  // The same after the `crashAfterRename`th rename of the run is done (a kill
  // between the replacement of a file and the next write).
  int crashAfterRename = 0;

  int LockFile(const std::string& path, std::chrono::milliseconds wait,
               std::unique_ptr<FileLock>* lock) override;
  int ReadFile(const std::string& path, std::string* contents) override;
  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override;
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override;
  int Rename(const std::string& from, const std::string& to) override;
  Date Today() override;
  // A fixed time of day on `today`, an hour ahead of UTC.
  LocalTime Now() override { return {today, 21, 7, 33, 60}; }
  std::optional<std::string> GetEnv(const std::string& name) override;
  bool ConsoleAttached() override { return false; }
  void WaitForKey() override {}

 private:
  int writes_ = 0;
  int renames_ = 0;
};

// A finished process: its exit status and what it wrote.
struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program with its working directory set to `dir`, standard input
// from /dev/null, and the test's environment without its QUORL_ variables,
// `env` added to it (or, for an empty value, removed from it): only the
// variables a test sets reach the program.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& dir,
                         const std::map<std::string, std::string>& env = {});

// Sets a variable in the test's own environment, or removes it (nothing).
void SetTestEnvironment(const std::string& name, const std::optional<std::string>& value);

// Starts a program in `dir`, its output discarded, in the environment
// RunProcess gives it with no `env`, and returns at once without waiting for
// it. KillProcess ends it at that moment, as a crash or a kill would, and
// returns once it is gone.
std::intptr_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& dir);
void KillProcess(std::intptr_t process);

// The paths of the built programs.
std::string QuorlProgram();
std::string QuorlsetProgram();
std::string QuorlstatProgram();

// Compares the files of a golden directory with the same files below `dir`.
// With QUORL_UPDATE_GOLDEN=1 in the environment it writes them instead, for
// a developer to review.
void ExpectGoldenFiles(const std::string& golden_dir, const std::string& dir);

}  // namespace quorl::testing

#endif  // QUORL_TESTS_TEST_SUPPORT_H_
