// Replacing a board's files: owners, links, inputs that are not files, and
// status checks that fail.

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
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

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

#ifndef _WIN32  // owners, groups and symbolic links are Linux's
TEST(ReplaceFileTest, TheOwnerAndGroupStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempBoard board;
  SetUpWrittenBoard(board);
  for (const char* name : {"QUORL.STA", "BBS/DISP/DOORS.BBS"}) {
    ASSERT_EQ(::chown(board.Path(name).c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(board.Path(name).c_str(), 0600), 0);
  }
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  for (const char* name : {"QUORL.STA", "BBS/DISP/DOORS.BBS"}) {
    struct stat st = StatOf(board.Path(name));
    EXPECT_EQ(st.st_uid, 1234u) << name;
    EXPECT_EQ(st.st_gid, 5678u) << name;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
  }

  // Where the owner may not be given, the group still is, and the run goes on.
  host.ownerFault = EPERM;
  RecordDoorUse(host, "2");
  struct stat st = StatOf(board.Path("QUORL.STA"));
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(ReplaceFileTest, ALinkStaysAndTheFileItNamesIsReplaced) {
  TempBoard plain;
  SetUpWrittenBoard(plain);
  TempBoard board;
  SetUpWrittenBoard(board);
  // DOORS.BBS names a file in a shared directory; QUORL.STA a link to a link.
  board.Write("shared/NIGHTOWL.BBS", board.Read("BBS/DISP/DOORS.BBS"));
  fs::remove(board.Path("BBS/DISP/DOORS.BBS"));
  fs::create_symlink("../../shared/NIGHTOWL.BBS", board.Path("BBS/DISP/DOORS.BBS"));
  board.Write("data/STATS", board.Read("QUORL.STA"));
  fs::remove(board.Path("QUORL.STA"));
  fs::create_symlink(board.Path("data/STATS"), board.Path("stats-link"));
  fs::create_symlink("stats-link", board.Path("QUORL.STA"));

  for (TempBoard* b : {&plain, &board}) {
    TestHost host(b->dir());
    RecordDoorUse(host, "2");
  }
  EXPECT_TRUE(fs::is_symlink(board.Path("BBS/DISP/DOORS.BBS")));
  EXPECT_TRUE(fs::is_symlink(board.Path("QUORL.STA")));
  EXPECT_TRUE(board.Read("shared/NIGHTOWL.BBS") == plain.Read("BBS/DISP/DOORS.BBS"));
  EXPECT_TRUE(board.Read("data/STATS") == plain.Read("QUORL.STA"));
  EXPECT_EQ(ListNames(board.Path("shared")), std::vector<std::string>{"NIGHTOWL.BBS"});
  EXPECT_EQ(ListNames(board.Path("data")), std::vector<std::string>{"STATS"});
}

// Linux follows 40 links in a row, and so does a run; a chain of more is an
// unusable path, and the file it would name stays as it is.
TEST(ReplaceFileTest, AChainOfMoreThanFortyLinks) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(links);
    TempBoard board;
    SetUpWrittenBoard(board);
    fs::rename(board.Path("BBS/DISP/DOORS.BBS"), board.Path("BBS/DISP/REAL.BBS"));
    std::string next = "REAL.BBS";
    for (int link = links - 1; link >= 1; --link) {
      const std::string name = "LINK" + std::to_string(link);
      fs::create_symlink(next, board.Path("BBS/DISP/" + name));
      next = name;
    }
    fs::create_symlink(next, board.Path("BBS/DISP/DOORS.BBS"));
    const std::string before = board.Read("BBS/DISP/REAL.BBS");
    TestHost host(board.dir());
    const std::optional<FatalError> error = CaughtFatal([&] { RecordDoorUse(host, "2"); });
    if (links == 40) {
      EXPECT_FALSE(error.has_value()) << error->detail();
      EXPECT_NE(board.Read("BBS/DISP/REAL.BBS"), before);
    } else {
      ASSERT_TRUE(error.has_value());
      EXPECT_STREQ(error->text(), "Path/File access error");
      EXPECT_EQ(error->detail(), "'BBS/DISP/DOORS.BBS': " + ErrnoReason(ELOOP));
      EXPECT_EQ(board.Read("BBS/DISP/REAL.BBS"), before);
    }
  }
}

// An input behind such a chain is an unusable path too, not a missing file.
TEST(ReplaceFileTest, AnInputBehindMoreThanFortyLinks) {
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
TEST(ReplaceFileTest, InputsThatAreNotFilesAreRefused) {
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

TEST(ReplaceFileTest, AFailingStatusCheckOrDirectorySyncIsFatal) {
  TempBoard board;
  SetUpWrittenBoard(board);
  ASSERT_EQ(::chmod(board.Path("BBS/DISP/DOORS.BBS").c_str(), 0444), 0);
  // The modes as the system keeps them (on Windows, only "read-only" or not).
  const unsigned read_only = StatOf(board.Path("BBS/DISP/DOORS.BBS")).st_mode & 07777;
  auto before = Snapshot(board.dir());
  {
    // Not taken for an absent file: the read-only list is not replaced.
    TestHost host(board.dir());
    host.inspectFault["BBS/DISP/DOORS.BBS"] = EIO;
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "2"); }), "Device I/O error");
    EXPECT_TRUE(board.Read("BBS/DISP/DOORS.BBS") == before["BBS/DISP/DOORS.BBS"]);
    EXPECT_EQ(StatOf(board.Path("BBS/DISP/DOORS.BBS")).st_mode & 07777, read_only);
  }
  ASSERT_EQ(::chmod(board.Path("BBS/DISP/DOORS.BBS").c_str(), 0644), 0);
  board.Write("QUORL.STA", before["QUORL.STA"]);
  ASSERT_EQ(::chmod(board.Path("QUORL.STA").c_str(), 0600), 0);
  const unsigned owner_only = StatOf(board.Path("QUORL.STA")).st_mode & 07777;
  {
    TestHost host(board.dir());
    host.inspectFault["QUORL.STA"] = EACCES;
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "2"); }), "Path/File access error");
    EXPECT_TRUE(Snapshot(board.dir()) == before);
    EXPECT_EQ(StatOf(board.Path("QUORL.STA")).st_mode & 07777, owner_only);
  }
  {
    TestHost host(board.dir());
    host.syncFault = EIO;
    EXPECT_EQ(FatalText([&] { RecordDoorUse(host, "2"); }), "Device I/O error");
  }
}

}  // namespace
}  // namespace quorl::testing
