#include "util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "host/memory_host.h"
#include "testing/fatal_text.h"
#include "testing/fault_host.h"
#include "testing/scratch_dir.h"

namespace quorl {
namespace {

// A file is read whole up to its limit and refused, unread, past it.
TEST(FilesTest, ReadsAFileOnlyUpToItsLimit) {
  // The limit is inclusive: 10 bytes pass a limit of 10, while 11 give EFBIG.
  const struct {
    size_t size;
    size_t limit;
    int result;
  } cases[] = {
      {0, 0, 0}, {10, 10, 0}, {11, 10, EFBIG}, {100000, 99999, EFBIG}, {100000, 200000, 0},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    host.AddFile("QUORL.CFG", std::string(c.size, 'x'));
    // Starts non-empty so that the zero-byte case fails unless the read clears what was there.
    std::string bytes = "old";
    size_t size = 0;
    EXPECT_EQ(ReadFileAtMost(host, "QUORL.CFG", c.limit, &bytes, &size), c.result) << c.size;
    EXPECT_EQ(size, c.size);
    if (c.result == 0) {
      EXPECT_EQ(bytes, std::string(c.size, 'x'));
    }
  }
  // This host holds no file, so the open's own error must come back unchanged.
  MemoryHost host;
  std::string bytes;
  size_t size = 0;
  EXPECT_EQ(ReadFileAtMost(host, "QUORL.CFG", 10, &bytes, &size), ENOENT);
}

TEST(FilesTest, ATooLargeFileSaysHowLarge) {
  MemoryHost host;
  host.AddFile("QUORL.STA", std::string(50, '\n'));
  const auto error =
      testing::CaughtFatal([&] { OpenForReading(host, "QUORL.STA", "QUORL.STA", 40); });
  ASSERT_TRUE(error.has_value());
  EXPECT_STREQ(error->text(), "Illegal function call");
  EXPECT_EQ(error->detail(),
            "'QUORL.STA': the file holds 50 bytes, more than any such file can (40 at most)");
}

// Replacing a file on the real file system: owners, links, and status checks
// and directory syncs that fail.
namespace fs = std::filesystem;

void WriteNew(TextWriter& file) {
  file.Write("new bytes\r\n");
}

// The names in a directory, sorted.
std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

unsigned ModeOf(const std::string& path) {
  return static_cast<unsigned>(fs::status(path).permissions()) & 0777;
}

#ifndef _WIN32  // owners, groups and symbolic links are Linux's
TEST(ReplaceFileTest, TheOwnerAndGroupStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  testing::ScratchDir dir;
  dir.Write("QUORL.STA", "old");
  ASSERT_EQ(::chown(dir.Path("QUORL.STA").c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(dir.Path("QUORL.STA").c_str(), 0600), 0);
  testing::FaultHost host(NewSystemHost(dir.dir()));
  ReplaceFile(host, "QUORL.STA", "QUORL.STA", WriteNew);
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("QUORL.STA").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(dir.Read("QUORL.STA"), "new bytes\r\n");

  // Where the owner may not be given, the group still is, and it goes on.
  host.ownerFault = EPERM;
  ReplaceFile(host, "QUORL.STA", "QUORL.STA", WriteNew);
  ASSERT_EQ(::stat(dir.Path("QUORL.STA").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(ReplaceFileTest, ALinkStaysAndTheFileItNamesIsReplaced) {
  testing::ScratchDir dir;
  // DOORS.BBS names a file in a shared directory; QUORL.STA a link to a link.
  dir.Write("shared/NIGHTOWL.BBS", "old list");
  dir.Write("BBS/DISP/README", "");
  fs::create_symlink("../../shared/NIGHTOWL.BBS", dir.Path("BBS/DISP/DOORS.BBS"));
  dir.Write("data/STATS", "old statistics");
  fs::create_symlink(dir.Path("data/STATS"), dir.Path("stats-link"));
  fs::create_symlink("stats-link", dir.Path("QUORL.STA"));
  testing::FaultHost host(NewSystemHost(dir.dir()));
  ReplaceFile(host, "BBS\\DISP\\DOORS.BBS", "BBS/DISP/DOORS.BBS", WriteNew);
  ReplaceFile(host, "QUORL.STA", "QUORL.STA", WriteNew);
  EXPECT_TRUE(fs::is_symlink(dir.Path("BBS/DISP/DOORS.BBS")));
  EXPECT_TRUE(fs::is_symlink(dir.Path("QUORL.STA")));
  EXPECT_EQ(dir.Read("shared/NIGHTOWL.BBS"), "new bytes\r\n");
  EXPECT_EQ(dir.Read("data/STATS"), "new bytes\r\n");
  // Each replaced in its own directory, with no scratch file left anywhere.
  EXPECT_EQ(NamesIn(dir.Path("shared")), std::vector<std::string>{"NIGHTOWL.BBS"});
  EXPECT_EQ(NamesIn(dir.Path("data")), std::vector<std::string>{"STATS"});
  EXPECT_EQ(NamesIn(dir.Path("BBS/DISP")), (std::vector<std::string>{"DOORS.BBS", "README"}));
}

// Linux follows 40 links in a row, and so does a replacement; a chain of
// more is an unusable path, and the file it would name stays as it is.
TEST(ReplaceFileTest, AChainOfMoreThanFortyLinks) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(links);
    testing::ScratchDir dir;
    dir.Write("BBS/DISP/REAL.BBS", "old list");
    std::string next = "REAL.BBS";
    for (int link = links - 1; link >= 1; --link) {
      const std::string name = "LINK" + std::to_string(link);
      fs::create_symlink(next, dir.Path("BBS/DISP/" + name));
      next = name;
    }
    fs::create_symlink(next, dir.Path("BBS/DISP/DOORS.BBS"));
    testing::FaultHost host(NewSystemHost(dir.dir()));
    const std::optional<FatalError> error = testing::CaughtFatal(
        [&] { ReplaceFile(host, "BBS\\DISP\\DOORS.BBS", "BBS/DISP/DOORS.BBS", WriteNew); });
    if (links == 40) {
      EXPECT_FALSE(error.has_value()) << error->detail();
      EXPECT_EQ(dir.Read("BBS/DISP/REAL.BBS"), "new bytes\r\n");
    } else {
      ASSERT_TRUE(error.has_value());
      EXPECT_STREQ(error->text(), "Path/File access error");
      EXPECT_EQ(error->detail(),
                "'BBS/DISP/DOORS.BBS': " + ErrnoReason(ELOOP));
      EXPECT_EQ(dir.Read("BBS/DISP/REAL.BBS"), "old list");
    }
  }
}
#endif

TEST(ReplaceFileTest, AFailingStatusCheckOrDirectorySyncIsFatal) {
  testing::ScratchDir dir;
  dir.Write("BBS/DISP/DOORS.BBS", "old list");
  dir.Write("QUORL.STA", "old statistics");
  fs::permissions(dir.Path("BBS/DISP/DOORS.BBS"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The modes as the system keeps them (on Windows, only "read-only" or not).
  const unsigned read_only = ModeOf(dir.Path("BBS/DISP/DOORS.BBS"));
  {
    // Not taken for an absent file: the read-only file is not replaced.
    testing::FaultHost host(NewSystemHost(dir.dir()));
    host.inspectFault["BBS/DISP/DOORS.BBS"] = EIO;
    EXPECT_EQ(testing::FatalText([&] {
                ReplaceFile(host, "BBS\\DISP\\DOORS.BBS", "BBS/DISP/DOORS.BBS", WriteNew);
              }),
              "Device I/O error");
    EXPECT_EQ(dir.Read("BBS/DISP/DOORS.BBS"), "old list");
    EXPECT_EQ(ModeOf(dir.Path("BBS/DISP/DOORS.BBS")), read_only);
  }
  fs::permissions(dir.Path("QUORL.STA"), fs::perms::owner_read | fs::perms::owner_write);
  const unsigned owner_only = ModeOf(dir.Path("QUORL.STA"));
  {
    testing::FaultHost host(NewSystemHost(dir.dir()));
    host.inspectFault["QUORL.STA"] = EACCES;
    EXPECT_EQ(testing::FatalText([&] { ReplaceFile(host, "QUORL.STA", "QUORL.STA", WriteNew); }),
              "Path/File access error");
    EXPECT_EQ(dir.Read("QUORL.STA"), "old statistics");
    EXPECT_EQ(ModeOf(dir.Path("QUORL.STA")), owner_only);
  }
  {
    testing::FaultHost host(NewSystemHost(dir.dir()));
    host.syncFault = EIO;
    EXPECT_EQ(testing::FatalText([&] { ReplaceFile(host, "QUORL.STA", "QUORL.STA", WriteNew); }),
              "Device I/O error");
  }
  // No scratch file is left by any of them.
  EXPECT_EQ(NamesIn(dir.Path("BBS/DISP")), std::vector<std::string>{"DOORS.BBS"});
  EXPECT_EQ(NamesIn(dir.dir()), (std::vector<std::string>{"BBS", "QUORL.STA"}));
}

}  // namespace
}  // namespace quorl
