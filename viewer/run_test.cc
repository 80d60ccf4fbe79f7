#include "viewer/run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "viewer/file_io.h"
#include "viewer/png_file.h"

namespace quorlview {
namespace {

namespace fs = std::filesystem;

const std::string kData = QUORLVIEW_TEST_DATA;

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = Run(args, out, err);
  return {status, out.str(), err.str()};
}

std::string Contents(const std::string& path) {
  std::string contents, error;
  EXPECT_TRUE(ReadWholeFile(path, contents, error)) << path << ": " << error;
  return contents;
}

// A fresh, empty directory for one test.
std::string ScratchDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) / "quorlview" / test->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

TEST(Run, ShowsTheMenuInEachForm) {
  for (const std::string file : {"doors.bbs", "doors.rip"}) {
    const Result shown = RunWith({kData + "/" + file});
    EXPECT_EQ(shown.status, kExitOk) << file;
    EXPECT_EQ(shown.out, Contents(kData + "/doors.term")) << file;
    EXPECT_EQ(shown.err, "") << file;

    const Result ans = RunWith({"--ansi", kData + "/" + file});
    EXPECT_EQ(ans.status, kExitOk) << file;
    EXPECT_EQ(ans.out, Contents(kData + "/doors.ans")) << file;
    EXPECT_EQ(ans.err, "") << file;
  }
}

TEST(Run, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    const Result result = RunWith({help});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_TRUE(result.out.starts_with("usage: quorlview")) << result.out;
    EXPECT_EQ(result.err, "");
  }
  const Result version = RunWith({"--version"});
  EXPECT_EQ(version.status, kExitOk);
  EXPECT_EQ(version.out, "quorlview " QUORL_VERSION "\n");
}

TEST(Run, BadUsageShowsUsageOnStderr) {
  const Result result = RunWith({"--bogus", kData + "/doors.bbs"});
  EXPECT_EQ(result.status, kExitUsage);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("quorlview: unknown option --bogus\nusage: quorlview"))
      << result.err;
}

TEST(Run, FileThatCannotBeRead) {
  const std::string dir = ScratchDir();
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {dir + "/DOORS.BBS", "No such file or directory"},
      {dir, "Is a directory"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {c.file}, {"--ansi", c.file}, {"--png", dir + "/out.png", c.file}}) {
      const Result result = RunWith(args);
      if (args[0] == "--png" && !PngBuiltIn()) continue;
      EXPECT_EQ(result.status, kExitFailure) << c.file;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "quorlview: cannot read " + c.file + ": " + c.reason + "\n");
    }
  }
  EXPECT_FALSE(fs::exists(dir + "/out.png"));
}

TEST(Run, WritesThePng) {
  const std::string dir = ScratchDir();
  const std::string png = dir + "/DOORS.png";
  const Result result = RunWith({"--png", png, kData + "/doors.bbs"});
  if (!PngBuiltIn()) {
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_EQ(result.err, std::string("quorlview: ") + kPngNotBuiltIn + "\n");
    EXPECT_FALSE(fs::exists(png));
    return;
  }
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Contents(png).starts_with("\x89PNG"));

  const std::string nowhere = dir + "/no/such/dir/DOORS.png";
  const Result failed = RunWith({"--png", nowhere, kData + "/doors.bbs"});
  EXPECT_EQ(failed.status, kExitFailure);
  EXPECT_EQ(failed.err, "quorlview: cannot write " + nowhere + ": No such file or directory\n");
}

TEST(Run, LeavesTheShownFileAlone) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "/DOORS.BBS";
  fs::copy_file(kData + "/doors.bbs", file);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);

  RunWith({file});
  RunWith({"--ansi", file});
  RunWith({"--png", dir + "/DOORS.png", file});
  const Result over_itself = RunWith({"--png", file, file});
  EXPECT_NE(over_itself.status, kExitOk);

  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(Contents(file), Contents(kData + "/doors.bbs"));
}

}  // namespace
}  // namespace quorlview
