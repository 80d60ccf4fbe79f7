#include "viewer/run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>

#include "display/png_writer.h"
#include "display/sauce.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/program_shell.h"
#include "viewer/options.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorl {
namespace {

namespace fs = std::filesystem;

const std::string kData = QUORLVIEW_TEST_DATA;

// Keeps the program's standard output in a string. Bytes are there as soon as Append returns,
// which leaves Flush with nothing to do.
class StringOutput final : public Output {
 public:
  void Append(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct Result {
  int status;
  std::string out;
  std::string err;
};

// quorlview in the shell, as viewer/main.cc names it.
int RunQuorlview(Host& host, const std::vector<std::string>& args, Output& out, ByteSink& err) {
  static const std::string usage = ViewerUsage();
  return RunShell({.name = "quorlview",
                   .usage = usage,
                   .run = QuorlviewRun,
                   .detailAsIs = true,
                   .outOfMemory = "out of memory"},
                  host, args, out, err);
}

Result RunWith(const std::vector<std::string>& args) {
  std::unique_ptr<Host> host = NewSystemHost();
  StringOutput out;
  StringSink err;
  const int status = RunQuorlview(*host, args, out, err);
  return {status, out.bytes(), err.bytes()};
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file fails the check here, since it would otherwise read as an empty string.
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh, empty directory for one test.
std::string ScratchDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) / "quorlview" / test->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// A copy of a fixture, dated 13 December 2026 at noon local time, the date
// the golden .ANS file's SAUCE record holds.
std::string DatedCopy(const std::string& fixture, const std::string& dir) {
  const std::string copy = dir + "/" + fixture;
  fs::copy_file(kData + "/" + fixture, copy);
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 13;
  noon.tm_hour = 12;
  // Lets mktime work out whether daylight saving applies on that date; a fixed 1 could move noon
  // by an hour.
  noon.tm_isdst = -1;
  const std::time_t when = std::mktime(&noon);
  // The file clock may count from another epoch than the system clock, so the time is converted.
  fs::last_write_time(
      copy, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
  return copy;
}

TEST(Run, ShowsTheMenuInEachForm) {
  const std::string dir = ScratchDir();
  // The two fixtures are in different formats but must come out byte for byte alike, so one set of
  // golden files serves both.
  for (const std::string fixture : {"doors.bbs", "doors.rip"}) {
    const std::string file = DatedCopy(fixture, dir);
    const Result shown = RunWith({file});
    EXPECT_EQ(shown.status, kExitOk) << file;
    EXPECT_EQ(shown.out, Contents(kData + "/doors.term")) << file;
    EXPECT_EQ(shown.err, "") << file;

    const Result ans = RunWith({"--ansi", file});
    EXPECT_EQ(ans.status, kExitOk) << file;
    EXPECT_EQ(ans.out, Contents(kData + "/doors.ans")) << file;
    EXPECT_EQ(ans.err, "") << file;

    const Result html = RunWith({"--html", "-", file});
    EXPECT_EQ(html.status, kExitOk) << file;
    EXPECT_EQ(html.out, Contents(kData + "/doors.html")) << file;
    EXPECT_EQ(html.err, "") << file;
  }
}

// --to writes each form, to standard output or into a file.
TEST(Run, WritesEveryForm) {
  const std::string dir = ScratchDir();
  const struct {
    const char* form;
    const char* golden;
  } forms[] = {
      {"ansi", "doors.ans"},    {"ascii", "doors.asc"},  {"utf8", "doors.utf8ans"},
      {"html", "doors.html"},   {"ctrl_a", "doors.msg"}, {"pipe", "doors.pipe"},
      {"pcboard", "doors.pcb"},
  };
  for (const std::string fixture : {"doors.bbs", "doors.rip"}) {
    const std::string file = DatedCopy(fixture, dir);
    for (const auto& f : forms) {
      const Result shown = RunWith({"--to", f.form, "-", file});
      EXPECT_EQ(shown.status, kExitOk) << f.form << " " << shown.err;
      EXPECT_EQ(shown.out, Contents(kData + "/" + f.golden)) << f.form << " of " << fixture;
      EXPECT_EQ(shown.err, "") << f.form;

      // Both fixtures write to the same name, so the second pass also replaces a file that is
      // already there.
      const std::string out = dir + "/" + f.golden;
      const Result written = RunWith({file, "--to", f.form, out});
      EXPECT_EQ(written.status, kExitOk) << f.form << " " << written.err;
      EXPECT_EQ(written.out, "");
      EXPECT_EQ(Contents(out), Contents(kData + "/" + f.golden)) << f.form << " of " << fixture;
    }
  }
  const std::string nowhere = dir + "/no/such/dir/doors.pipe";
  const Result failed = RunWith({"--to", "pipe", nowhere, kData + "/doors.bbs"});
  EXPECT_EQ(failed.status, kExitFatal);
  EXPECT_EQ(failed.err, "quorlview: cannot write " + nowhere + ": No such file or directory\n");
}

// Pipe and Ctrl-A codes have no bright backgrounds: a screen with them is
// written dark, and standard error says so once.
TEST(Run, BrightBackgroundsWrittenDarkAreNamedOnce) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "/ICE.BBS";
  // The first digit of a code is the background, and 8 or more is bright: 9F and C0 are, 1F is
  // not. Three bright codes in two colours must still give one message.
  WriteFile(file, "@CLS@@9F@ bright @C0@ red @9F@ again\r\n@1F@ dark\r\n");
  for (const char* form : {"pipe", "ctrl_a"}) {
    const Result result = RunWith({"--to", form, "-", file});
    EXPECT_EQ(result.status, kExitOk) << form;
    EXPECT_EQ(result.err, "quorlview: " + file + " has bright backgrounds, written dark in the " +
                              form + " form\n");
  }
  for (const char* form : {"ansi", "utf8", "html", "pcboard", "ascii"}) {
    const Result result = RunWith({"--to", form, "-", file});
    EXPECT_EQ(result.status, kExitOk) << form;
    EXPECT_EQ(result.err, "") << form;
  }
}

TEST(Run, HelpAndVersion) {
  for (const char* help : {"--help", "-h", "/?"}) {
    const Result result = RunWith({help});
    EXPECT_EQ(result.status, kExitOk);
    EXPECT_TRUE(result.out.starts_with("usage: quorlview")) << result.out;
    EXPECT_NE(result.out.find("Exit status: 0"), std::string::npos);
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
  // The scratch directory is empty, so the first name does not exist; the second is the directory
  // itself, which exists but cannot be read as a file.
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
      // Without PNG support the run fails with another message before it opens the display file,
      // so the reason below would not match.
      if (args[0] == "--png" && !PngBuiltIn()) continue;
      EXPECT_EQ(result.status, kExitFatal) << c.file;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "quorlview: cannot read " + c.file + ": " + c.reason + "\n");
    }
  }
  // The display file is opened before any output is made, so a failed read leaves no picture.
  EXPECT_FALSE(fs::exists(dir + "/out.png"));
}

TEST(Run, WritesThePng) {
  const std::string dir = ScratchDir();
  const std::string png = dir + "/DOORS.png";
  const Result result = RunWith({"--png", png, kData + "/doors.bbs"});
  if (!PngBuiltIn()) {
    EXPECT_EQ(result.status, kExitFatal);
    EXPECT_EQ(result.err, std::string("quorlview: ") + kPngNotBuiltIn + "\n");
    EXPECT_FALSE(fs::exists(png));
    return;
  }
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Contents(png).starts_with("\x89PNG"));

  const std::string nowhere = dir + "/no/such/dir/DOORS.png";
  const Result failed = RunWith({"--png", nowhere, kData + "/doors.bbs"});
  EXPECT_EQ(failed.status, kExitFatal);
  EXPECT_EQ(failed.err, "quorlview: cannot write " + nowhere + ": No such file or directory\n");
}

TEST(Run, WritesThePage) {
  const std::string dir = ScratchDir();
  const std::string page = dir + "/doors.html";
  // The fixture is read in place, undated, against the same golden page: the page must not depend
  // on the file's date.
  const Result result = RunWith({"--html", page, kData + "/doors.rip"});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Contents(page), Contents(kData + "/doors.html"));

  const std::string nowhere = dir + "/no/such/dir/doors.html";
  const Result failed = RunWith({"--html", nowhere, kData + "/doors.bbs"});
  EXPECT_EQ(failed.status, kExitFatal);
  EXPECT_EQ(failed.err, "quorlview: cannot write " + nowhere + ": No such file or directory\n");
}

// A screen without words is named after its file, in the SAUCE record and
// the page's title. ("&" is a name byte on both systems; "<" is not on Windows.)
TEST(Run, UntitledScreenTakesTheFileName) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "/BOX&1.BBS";
  // Four CP437 box corners and line ends, nothing that could serve as a title.
  WriteFile(file, "\xDA\xBF\r\n\xC0\xD9\r\n");
  const Result ans = RunWith({"--ansi", file});
  ASSERT_EQ(ans.status, kExitOk);
  // Keeps the subtraction below from wrapping around, sizes being unsigned.
  ASSERT_GE(ans.out.size(), kSauceSize);
  // The SAUCE record is the last kSauceSize bytes. Its title starts at 7, after the 5-byte mark
  // and the 2-byte version, and is padded with spaces: the 9 characters of the name are followed
  // by 3 within the 12 compared.
  EXPECT_EQ(ans.out.substr(ans.out.size() - kSauceSize + 7, 12), "BOX&1.BBS   ");
  const Result html = RunWith({"--html", "-", file});
  EXPECT_NE(html.out.find("<title>BOX&amp;1.BBS</title>"), std::string::npos);
}

// The page's title is the screen's, however long.
TEST(Run, LongTitleIsWhole) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "/LONG.BBS";
  const std::string title(5000, 'T');
  // The " <" stands after the 5000 letters, so finding it escaped in the page's title shows that
  // the end was kept; the leading space is dropped.
  WriteFile(file, "\xDA\xBF\r\n " + title + " <\r\n");
  const Result html = RunWith({"--html", "-", file});
  EXPECT_NE(html.out.find("<title>" + title + " &lt;</title>"), std::string::npos);
  const Result ans = RunWith({"--ansi", file});
  ASSERT_GE(ans.out.size(), kSauceSize);
  // SAUCE has room for 35 title bytes, so the record keeps just the first 35 letters.
  EXPECT_EQ(ans.out.substr(ans.out.size() - kSauceSize + 7, 35), title.substr(0, 35));
}

TEST(Run, LeavesTheShownFileAlone) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "/DOORS.BBS";
  fs::copy_file(kData + "/doors.bbs", file);
  const fs::file_time_type before = fs::last_write_time(file);

  // Results are ignored here, since --png fails in a build without it; what counts is the state of
  // the file afterwards.
  RunWith({file});
  RunWith({"--ansi", file});
  RunWith({"--png", dir + "/DOORS.png", file});
  RunWith({"--html", dir + "/DOORS.html", file});
  RunWith({"--to", "pipe", dir + "/DOORS.pipe", file});
  for (const char* form : {"--png", "--html"}) {
    const Result over_itself = RunWith({form, file, file});
    // The status differs by build: --png is bad usage when it would overwrite its input, but a
    // fatal error when PNG support is missing.
    EXPECT_NE(over_itself.status, kExitOk) << form;
  }
  const Result over_itself = RunWith({"--to", "ascii", file, file});
  EXPECT_EQ(over_itself.status, kExitUsage);
  // The whole of standard error is compared, so this refusal must not be followed by the usage
  // text that other bad usage brings.
  EXPECT_EQ(over_itself.err, "quorlview: will not write the ascii form over " + file + "\n");

  // The time shows a rewrite even if the same bytes were put back.
  EXPECT_EQ(fs::last_write_time(file), before);
  EXPECT_EQ(Contents(file), Contents(kData + "/doors.bbs"));
}

// A FIFO is not waited on and a device not read: only a regular file is a
// screen. (Windows refuses what is no disk file the same way.)
TEST(Run, RefusesWhatIsNotARegularFile) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs here";
#else
  const std::string dir = ScratchDir();
  const std::string fifo = dir + "/DOORS.BBS";
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // /dev/null would read as an empty file, so only a check of its kind can refuse it.
  for (const std::string& file : {fifo, std::string("/dev/null")}) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{file}, {"--ansi", file}, {"--html", "-", file}}) {
      const Result result = RunWith(args);
      EXPECT_EQ(result.status, kExitFatal) << file;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "quorlview: cannot read " + file + ": not a regular file\n");
    }
  }
#endif
}

// Running out of memory, or standard output failing, is a failure like any
// other: one line on standard error and status 1.
TEST(Run, FailingOutputIsReported) {
  struct ThrowingOutput final : Output {
    std::function<void()> fail;
    void Append(std::string_view) override { fail(); }
    void Flush() override {}
  };
  const struct {
    const char* name;
    std::function<void()> fail;
    std::string err;
  } cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, "quorlview: out of memory\n"},
      {"write failed",
       [] {
         throw FatalError(error_text::kDiskFull, site::kWriteFile,
                          "cannot write to standard output: No space left on device");
       },
       "quorlview: cannot write to standard output: No space left on device\n"},
  };
  std::unique_ptr<Host> host = NewSystemHost();
  for (const auto& c : cases) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{kData + "/doors.bbs"},
                                               {"--ansi", kData + "/doors.bbs"},
                                               {"--html", "-", kData + "/doors.rip"}}) {
      ThrowingOutput out;
      out.fail = c.fail;
      StringSink err;
      EXPECT_EQ(RunQuorlview(*host, args, out, err), kExitFatal) << c.name;
      EXPECT_EQ(err.bytes(), c.err) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorl
