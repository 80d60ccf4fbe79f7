/*
 * Runs OutputFile against the real file system, in a directory of its own for each test. The tests
 * compare the target's bytes and count the directory's entries, so a scratch file left behind
 * shows as one entry too many.
 */
#include "viewer/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "util/fatal_error.h"

namespace quorl {
namespace {

namespace fs = std::filesystem;

std::string ScratchDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) / "quorlview-output" / test->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Entries(const std::string& dir) {
  // Counts the top level only: a subdirectory is one entry, whatever it holds.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST(OutputFile, ReplacesTheFileWhenCommitted) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/doors.html";
  std::ofstream(path, std::ios::binary) << "old";
  std::unique_ptr<Host> host = NewSystemHost();
  {
    OutputFile out(*host, path);
    out.Append("new ");
    // 4 + 100000 bytes pass the 65536 held, so this call already writes to the scratch file while
    // the target must still read "old".
    out.Append(std::string(100000, 'x'));  // more than is held back
    EXPECT_EQ(Contents(path), "old");
    out.Commit();
  }
  EXPECT_EQ(Contents(path), "new " + std::string(100000, 'x'));
  EXPECT_EQ(Entries(dir), 1u);

  {
    OutputFile out(*host, path);
    // These few bytes never leave memory; the destructor removes the scratch file, still empty.
    out.Append("never committed");
  }
  EXPECT_EQ(Contents(path).substr(0, 4), "new ");
  EXPECT_EQ(Entries(dir), 1u);
}

TEST(OutputFile, RefusesWhatIsNoFileToReplace) {
  const std::string dir = ScratchDir();
  fs::create_directory(dir + "/sub");
  const std::string read_only = dir + "/read-only.html";
  std::ofstream(read_only, std::ios::binary) << "kept";
  // With all three write bits gone, the constructor's mode check refuses the file even for a user
  // whom the system would let write.
  fs::permissions(read_only,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::unique_ptr<Host> host = NewSystemHost();
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir + "/sub", "Is a directory"},
      {dir + "/no/such/dir/doors.html", "No such file or directory"},
      {read_only, "Permission denied"},
  };
  for (const auto& c : cases) {
    try {
      OutputFile out(*host, c.path);
      ADD_FAILURE() << c.path;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.detail(), "cannot write " + c.path + ": " + c.reason);
    }
  }
  EXPECT_EQ(Contents(read_only), "kept");
  // The subdirectory and the read-only file.
  EXPECT_EQ(Entries(dir), 2u);
  fs::permissions(read_only, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace quorl
