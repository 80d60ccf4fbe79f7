// The contracts of the system's host (host.h), on the real file system.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "testing/scratch_dir.h"

namespace quorl {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

TEST(PosixHostTest, TheLockWaitsThenGivesUp) {
  ScratchDir board;
  std::unique_ptr<Host> holder = NewSystemHost(board.dir());
  std::unique_ptr<Host> other = NewSystemHost(board.dir());
  std::unique_ptr<FileLock> held, second;
  ASSERT_EQ(holder->LockFile("QUORL.CFG", std::chrono::milliseconds(0), &held), 0);
  EXPECT_EQ(other->LockFile("QUORL.CFG", std::chrono::milliseconds(100), &second), EAGAIN);
  // Released by another thread, whether before or while the other run
  // waits: it goes on.
  std::thread release([&] { held.reset(); });
  EXPECT_EQ(other->LockFile("QUORL.CFG", std::chrono::seconds(60), &second), 0);
  release.join();
  EXPECT_EQ(board.Names(), std::vector<std::string>{});  // the lock left no file
}

// What is not a regular file is refused before a byte is read, and opening
// a FIFO with no writer does not wait.
TEST(PosixHostTest, ReadFileTakesRegularFilesOnly) {
  ScratchDir dir;
  std::unique_ptr<Host> host = NewSystemHost(dir.dir());
  dir.Write("file", "bytes");
  fs::create_directory(dir.Path("dir"));
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  std::string contents;
  EXPECT_EQ(host->ReadFile("file", &contents), 0);
  EXPECT_EQ(contents, "bytes");
  EXPECT_EQ(host->ReadFile("dir", &contents), EISDIR);
  EXPECT_EQ(host->ReadFile("fifo", &contents), EACCES);
  EXPECT_EQ(host->ReadFile("missing", &contents), ENOENT);
  EXPECT_EQ(host->Inspect("missing").kind, EntryInfo::kNone);
  EXPECT_EQ(host->Inspect("dir").kind, EntryInfo::kDirectory);
  EXPECT_EQ(host->Inspect("fifo").kind, EntryInfo::kOther);
}

// A scratch file has its prefix, and is kept from removal while it is open.
TEST(PosixHostTest, ScratchFilesLiveWhileOpen) {
  ScratchDir dir;
  std::unique_ptr<Host> host = NewSystemHost(dir.dir());
  std::string path;
  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(host->CreateTempFile(".", ".quorl-", "", &path, &file), 0);
  EXPECT_EQ(fs::path(path).filename().string().rfind(".quorl-", 0), 0u) << path;
  EXPECT_EQ(fs::path(path).filename().string().size(), 13u) << path;
  EXPECT_EQ(host->RemoveScratchFile(path), EBUSY);
  EXPECT_EQ(file->Append("new"), 0);
  EXPECT_EQ(file->Sync(), 0);
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(host->Rename(path, "target"), 0);
  std::string contents;
  EXPECT_EQ(host->ReadFile("target", &contents), 0);
  EXPECT_EQ(contents, "new");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"target"});
}

// A file opened to append says whether it was made, adds at its end
// whatever was read, and can be cut; what is not a regular file is refused.
TEST(PosixHostTest, AppendToAFile) {
  ScratchDir dir;
  std::unique_ptr<Host> host = NewSystemHost(dir.dir());
  std::unique_ptr<AppendableFile> file;
  bool created = false;
  ASSERT_EQ(host->OpenToAppend("log", &file, &created), 0);
  EXPECT_TRUE(created);
  EXPECT_EQ(file->Append("one\r\ntw"), 0);
  char tail[4] = {};
  size_t got = 0;
  EXPECT_EQ(file->ReadAt(3, tail, sizeof tail, &got), 0);
  EXPECT_EQ(std::string(tail, got), "\r\ntw");
  EXPECT_EQ(file->ReadAt(7, tail, sizeof tail, &got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file->Truncate(5), 0);
  EXPECT_EQ(file->Sync(), 0);
  EXPECT_EQ(file->Close(), 0);
  EXPECT_EQ(host->SyncDirectory("."), 0);
  ASSERT_EQ(host->OpenToAppend("log", &file, &created), 0);
  EXPECT_FALSE(created);
  std::uint64_t size = 0;
  EXPECT_EQ(file->Size(&size), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(file->Append("two\r\n"), 0);
  EXPECT_EQ(file->Close(), 0);
  std::string contents;
  EXPECT_EQ(host->ReadFile("log", &contents), 0);
  EXPECT_EQ(contents, "one\r\ntwo\r\n");
  fs::create_directory(dir.Path("dir"));
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  EXPECT_EQ(host->OpenToAppend("dir", &file, &created), EISDIR);
  EXPECT_EQ(host->OpenToAppend("fifo", &file, &created), EACCES);
  EXPECT_EQ(host->OpenToAppend("missing/log", &file, &created), ENOENT);
}

// A link is followed to the file it finally names, relative targets from the
// link's own directory.
TEST(PosixHostTest, FollowLinks) {
  ScratchDir dir;
  std::unique_ptr<Host> host = NewSystemHost(dir.dir());
  fs::create_directory(dir.Path("sub"));
  dir.Write("sub/real", "x");
  fs::create_symlink("real", dir.Path("sub/link"));
  fs::create_symlink("sub/link", dir.Path("top"));
  std::string target;
  EntryInfo info;
  EXPECT_EQ(host->FollowLinks("top", &target, &info), 0);
  EXPECT_EQ(fs::path(target).lexically_normal(), "sub/real");
  EXPECT_EQ(info.kind, EntryInfo::kFile);
  EXPECT_EQ(host->FollowLinks("sub/real", &target, &info), 0);
  EXPECT_EQ(target, "sub/real");  // not a link: the path itself
  EXPECT_EQ(info.kind, EntryInfo::kFile);
  EXPECT_EQ(host->FollowLinks("missing", &target, &info), 0);
  EXPECT_EQ(target, "missing");
  EXPECT_EQ(info.kind, EntryInfo::kNone);
  EXPECT_EQ(info.error, 0);
  EXPECT_FALSE(host->SystemDrive('C').has_value());  // Linux has no drives
}

}  // namespace
}  // namespace quorl
