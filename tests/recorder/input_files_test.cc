// A run's input files that are not usable: a chain of too many links, a
// FIFO, a device, a directory. Refused before a byte is read or written.
// (Replacing a file: util/files_test.cc.)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

namespace fs = std::filesystem;

// A board after its first complete run: QUORL.STA, DOORS.BBS and DOORS.RIP.
void SetUpWrittenBoard(TempBoard& board) {
  board.SetUp({"Legend of the Red Dragon", "Trade Wars 2002"});
  board.Write("QUORL.STA", "");
  TestHost host(board.dir());
  RecordDoorUse(host, "1");
}

#ifndef _WIN32  // symbolic links are Linux's
// Linux follows 40 links in a row; an input behind a chain of more is an
// unusable path, not a missing file.
TEST(InputFilesTest, AnInputBehindMoreThanFortyLinks) {
  TempBoard board;
  SetUpWrittenBoard(board);
  fs::rename(board.Path("QUORL.CFG"), board.Path("REAL.CFG"));
  std::string next = "REAL.CFG";
  for (int link = 40; link >= 1; --link) {
    const std::string name = "LINK" + std::to_string(link);
    fs::create_symlink(next, board.Path(name));
    next = name;
  }
  fs::create_symlink(next, board.Path("QUORL.CFG"));
  const std::string statistics = board.Read("QUORL.STA");
  TestHost host(board.dir());
  EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "2"); }), "Path/File access error");
  EXPECT_EQ(board.Read("QUORL.STA"), statistics);
}
#endif

// Refused before a byte is read, without waiting for a writer.
TEST(InputFilesTest, InputsThatAreNotFilesAreRefused) {
  const struct {
    const char* what;
    std::function<void(TempBoard&)> setup;
  } cases[] = {
#ifndef _WIN32  // FIFOs and /dev/zero are Linux's
      {"a FIFO as drop file",
       [](TempBoard& b) {
         fs::remove(b.Path("BBS/WCWORK/NODE1/DOOR.SYS"));
         ASSERT_EQ(::mkfifo(b.Path("BBS/WCWORK/NODE1/DOOR.SYS").c_str(), 0644), 0);
       }},
      {"a drop file linked to /dev/zero",
       [](TempBoard& b) {
         fs::remove(b.Path("BBS/WCWORK/NODE1/DOOR.SYS"));
         fs::create_symlink("/dev/zero", b.Path("BBS/WCWORK/NODE1/DOOR.SYS"));
       }},
      {"a FIFO as statistics",
       [](TempBoard& b) {
         fs::remove(b.Path("QUORL.STA"));
         ASSERT_EQ(::mkfifo(b.Path("QUORL.STA").c_str(), 0644), 0);
       }},
#endif
      {"a directory as configuration",
       [](TempBoard& b) {
         fs::remove(b.Path("QUORL.CFG"));
         b.MakeDir("QUORL.CFG");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempBoard board;
    SetUpWrittenBoard(board);
    c.setup(board);
    auto before = Snapshot(board.dir());
    TestHost host(board.dir());
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "1"); }), "Path/File access error");
    EXPECT_TRUE(Snapshot(board.dir()) == before);
  }
}

}  // namespace
}  // namespace quorl::testing
