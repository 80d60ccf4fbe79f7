// The programs' behaviour that is Windows' own: a drive letter in the board
// root is the machine's drive, and a file with the read-only attribute is
// refused (Wine would let it be replaced).

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include <filesystem>

#include "tests/test_support.h"

namespace quorl::testing {
namespace {

TEST(ProcessWindowsTest, DriveLetterIsTheMachinesDrive) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  std::string root = std::filesystem::path(board.Path("BBS")).make_preferred().string();
  ASSERT_EQ(root[1], ':') << root;
  board.Write("QUORL.CFG", CrLf({"c", root, "1", "Legend of the Red Dragon"}));
  // No drive variable is needed, and one that is set changes nothing.
  ProcessResult run =
      RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DRIVE_C", "Q:\\NOWHERE"}});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(board.Read("BBS/DISP/DOORS.BBS").find("Maria Gonzales"), std::string::npos);

  board.Write("QUORL.CFG", CrLf({"c", "Q:\\NOWHERE", "1", "Legend of the Red Dragon"}));
  auto before = Snapshot(board.dir());
  run = RunProcess(QuorlProgram(), {"1"}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find("\r\nPath not found in module QUORL "), 0u) << run.out;
  auto after = Snapshot(board.dir());
  EXPECT_NE(after["QUORL.NOT"].find(" node -: " + run.err), std::string::npos);  // quorl's note
  after.erase("QUORL.NOT");
  EXPECT_TRUE(after == before);
}

TEST(ProcessWindowsTest, ReadOnlyAttributeIsRefused) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  std::wstring list = std::filesystem::path(board.Path("BBS/DISP/DOORS.BBS")).wstring();
  ASSERT_TRUE(SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_READONLY));
  std::string old_list = board.Read("BBS/DISP/DOORS.BBS");
  ProcessResult run = RunProcess(QuorlProgram(), {"2"}, board.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nPath/File access error in module QUORL    at address 1000:0020\r\n");
  // The file named once, with the command that clears the attribute.
  EXPECT_EQ(run.err,
            "quorl: 'BBS\\DISP\\DOORS.BBS': read-only file (the read-only attribute; attrib -r "
            "clears it); it is never replaced\n");
  EXPECT_EQ(board.Read("BBS/DISP/DOORS.BBS"), old_list);
  EXPECT_NE(GetFileAttributesW(list.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  // The statistics were written before the door list, and no scratch file is left.
  EXPECT_NE(board.Read("QUORL.STA").find("Maria Gonzales"), std::string::npos);
  EXPECT_EQ(ListNames(board.Path("BBS/DISP")), (std::vector<std::string>{"DOORS.BBS"}));
}

// A drop file path that Windows refuses is a bad file name, not a long one.
TEST(ProcessWindowsTest, ACharacterWindowsRefusesInTheDropFilePath) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  auto before = Snapshot(board.dir());
  ProcessResult run =
      RunProcess(QuorlProgram(), {"1"}, board.dir(), {{"QUORL_DROPFILE", "nodes\\1|DOOR.SYS"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\r\nBad file name in module QUORL    at address 1000:0010\r\n");
  EXPECT_EQ(run.err, "quorl: 'nodes\\1|DOOR.SYS': not a file name this system can use\n");
  auto after = Snapshot(board.dir());
  EXPECT_NE(after["QUORL.NOT"].find(" node -: " + run.err), std::string::npos);  // quorl's note
  after.erase("QUORL.NOT");
  EXPECT_TRUE(after == before);
}

// The fatal report reaches standard output on every run, also when a run
// ends as soon as it has started (a door name ending in line feeds, a door
// number past the last door): the same case, many times over.
TEST(ProcessWindowsTest, TheFatalReportReachesStandardOutputEveryTime) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  board.Write("QUORL.CFG", "Night Owl\r\nBBS\r\n2\r\nOne\r\nTwo\n\n\r\n");
  const std::string report = "\r\nSubscript out of range in module QUORL    at address 2000:0020\r\n";
  int missing = 0;
  for (int run = 0; run < 50; ++run) {
    const ProcessResult result = RunProcess(QuorlProgram(), {"3"}, board.dir());
    if (result.out != report || result.status != 1) {
      ++missing;
      ADD_FAILURE() << "run " << run << ": status " << result.status << ", out '" << result.out
                    << "', err '" << result.err << "'";
    }
  }
  EXPECT_EQ(missing, 0);
}

// The process that `parent` started, once it has started (at most 30 s of
// looking): SYNCHRONIZE and PROCESS_TERMINATE access; nullptr when none was
// found.
HANDLE ChildOf(DWORD parent) {
  for (int look = 0; look < 300; ++look) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    HANDLE child = nullptr;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && child == nullptr;
         more = Process32NextW(snapshot, &entry)) {
      if (entry.th32ParentProcessID == parent) {
        child = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
      }
    }
    CloseHandle(snapshot);
    if (child != nullptr) return child;
    Sleep(100);
  }
  return nullptr;
}

// A killed quorl takes its door with it: the door runs in a job that ends
// with quorl.
TEST(ProcessWindowsTest, AKilledQuorlTakesItsDoorWithIt) {
  TempBoard board;
  board.CopyFrom(DataDir() + "/small_board");
  const std::intptr_t quorl =
      StartProcess(QuorlProgram(), {"1", "--", "ping", "-n", "600", "127.0.0.1"}, board.dir());
  HANDLE door = ChildOf(GetProcessId(reinterpret_cast<HANDLE>(quorl)));
  ASSERT_NE(door, nullptr);
  KillProcess(quorl);
  // At most 30 s for the door to end; one that still runs is ended here.
  const bool ended = WaitForSingleObject(door, 30000) == WAIT_OBJECT_0;
  EXPECT_TRUE(ended);
  if (!ended) TerminateProcess(door, 1);
  CloseHandle(door);
}

}  // namespace
}  // namespace quorl::testing
