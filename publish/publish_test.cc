#include "publish/publish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "display/board_code_parser.h"
#include "display/board_code_writer.h"
#include "util/fatal_error.h"

namespace quorl {
namespace {

namespace fs = std::filesystem;

std::string ScratchDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(::testing::TempDir()) / "quorl-publish" / test->name();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Entries(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// A screen in the board's codes, long enough to stream through the files'
// buffers; rendered straight into board codes (as a screen template is) and
// parsed into tokens.
const std::string kScreen = "@CLS@@1F@ Top Doors \r\n@07@" + std::string(100000, 'x') + "\r\n";

Rendering ScreenRendering() {
  Rendering rendering;
  rendering.boardCodes = [](BoardCodeOutput& out) { out.Put(std::string_view(kScreen)); };
  rendering.tokens = [](DisplayWriter& writer) { ParseBoardCodes(kScreen, writer); };
  return rendering;
}

// What a form's writer makes of the screen by itself.
std::string Alone(DisplayForm form, const FormOptions& options) {
  StringSink out;
  ParseBoardCodes(kScreen, *NewFormWriter(form, out, options));
  return out.bytes();
}

// One rendering reaches every destination as each form's writer alone makes
// it, with the options built once: SAUCE's date, the untitled name of each
// file, the title a web page needs first.
TEST(PublishScreen, WritesEachDestinationInItsForm) {
  const std::string dir = ScratchDir();
  std::ofstream(dir + "/top.bbs", std::ios::binary) << "old";
  StringSink stream;
  PublishOptions options;
  options.date = Date{1994, 3, 7};
  PublishScreen(*NewSystemHost(), ScreenRendering(),
                {{BoardCodes{}, dir + "/top.bbs"},
                 {DisplayForm::kAnsi, dir + "/top.ans"},
                 {DisplayForm::kHtml, dir + "/top.html"},
                 {DisplayForm::kPipe, stream}},
                options);
  FormOptions alone;
  alone.date = "19940307";
  alone.title = "Top Doors";
  alone.clearScreens = 1;
  alone.untitled = "top.ans";
  EXPECT_EQ(Contents(dir + "/top.bbs"), kScreen);
  EXPECT_EQ(Contents(dir + "/top.ans"), Alone(DisplayForm::kAnsi, alone));
  alone.untitled = "top.html";
  EXPECT_EQ(Contents(dir + "/top.html"), Alone(DisplayForm::kHtml, alone));
  EXPECT_EQ(stream.bytes(), Alone(DisplayForm::kPipe, alone));
  EXPECT_EQ(Entries(dir), 3u);  // no scratch file left
}

// A destination that cannot be written stops them all: every old file stays
// whole and no scratch file is left. The failure names the file as its
// destination tells it.
TEST(PublishScreen, RefusesWhatIsNoFileToReplace) {
  const std::string dir = ScratchDir();
  fs::create_directory(dir + "/sub");
  const std::string read_only = dir + "/read-only.html";
  std::ofstream(read_only, std::ios::binary) << "kept";
  std::ofstream(dir + "/top.ans", std::ios::binary) << "old";
  fs::permissions(read_only,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir + "/sub", "Is a directory"},
      {dir + "/no/such/dir/doors.html", "No such file or directory"},
      {read_only, "Permission denied"},
  };
  std::unique_ptr<Host> host = NewSystemHost();
  for (const auto& c : cases) {
    const Destination failing(DisplayForm::kHtml, c.path, [&c](int err, std::string_view reason) {
      return "cannot write " + c.path + ": " + (err != 0 ? ErrnoReason(err) : std::string(reason));
    });
    try {
      PublishScreen(*host, ScreenRendering(), {{DisplayForm::kAnsi, dir + "/top.ans"}, failing},
                    {});
      ADD_FAILURE() << c.path;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.detail(), "cannot write " + c.path + ": " + c.reason);
    }
  }
  EXPECT_EQ(Contents(read_only), "kept");
  EXPECT_EQ(Contents(dir + "/top.ans"), "old");
  EXPECT_EQ(Entries(dir), 3u);
  fs::permissions(read_only, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace quorl
