#include "display/display_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "display/board_code_parser.h"
#include "display/fan_out_writer.h"
#include "display/screen_survey.h"
#include "display/testing/screen_grid.h"

namespace quorl {
namespace {

namespace fs = std::filesystem;
using testing::ScreenGrid;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every door list the board tests expect, and the viewer's.
std::vector<fs::path> DoorLists() {
  std::vector<fs::path> lists{fs::path(QUORL_DISPLAY_TEST_DATA) / "doors.bbs"};
  for (const auto& entry : fs::recursive_directory_iterator(QUORL_DISPLAY_TEST_BOARDS)) {
    if (entry.path().filename() == "DOORS.BBS" &&
        entry.path().string().find(".expected") != std::string::npos) {
      lists.push_back(entry.path());
    }
  }
  return lists;
}

std::string WriteForm(DisplayForm form, std::string_view board_codes, const FormOptions& options) {
  StringSink out;
  const std::unique_ptr<DisplayWriter> writer = NewFormWriter(form, out, options);
  ParseBoardCodes(board_codes, *writer);
  return out.bytes();
}

TEST(DisplayForm, NamesRoundTrip) {
  for (std::string_view name : kDisplayFormNames) {
    ASSERT_TRUE(DisplayFormNamed(name)) << name;
    EXPECT_EQ(DisplayFormName(*DisplayFormNamed(name)), name);
  }
  EXPECT_FALSE(DisplayFormNamed("ANSI"));
  EXPECT_FALSE(DisplayFormNamed("rip"));
}

// Each form of each door list, read back by a reader of that form alone, is
// the screen of DOORS.BBS cell for cell: its characters, rows and columns,
// and its colours where the form has them.
TEST(DisplayForm, EveryFormShowsTheDoorListCellForCell) {
  const struct {
    DisplayForm form;
    std::string pipeClear;
    ScreenGrid (*read)(std::string_view);
    ScreenGrid (*expect)(ScreenGrid);
  } forms[] = {
      {DisplayForm::kAnsi, "", testing::ReadAnsiGrid, nullptr},
      {DisplayForm::kAscii, "", testing::ReadAsciiGrid, testing::WithoutColours},
      {DisplayForm::kUtf8, "", testing::ReadUtf8AnsiGrid, nullptr},
      {DisplayForm::kHtml, "", testing::ReadHtmlGrid, nullptr},
      {DisplayForm::kCtrlA, "", testing::ReadCtrlAGrid, testing::WithDarkBackgrounds},
      {DisplayForm::kPipe, "\x0c", nullptr, testing::WithDarkBackgrounds},
      {DisplayForm::kPipe, "|CL", nullptr, testing::WithDarkBackgrounds},
      {DisplayForm::kPcboard, "", testing::ReadPcboardGrid, nullptr},
  };
  const std::vector<fs::path> lists = DoorLists();
  ASSERT_GE(lists.size(), 5u);
  for (const fs::path& list : lists) {
    const std::string board_codes = Contents(list);
    ScreenSurvey survey;
    ParseBoardCodes(board_codes, survey);
    const ScreenGrid screen = testing::ReadBoardCodeGrid(board_codes);
    ASSERT_GT(screen.rows.size(), 5u) << list;
    for (const auto& f : forms) {
      FormOptions options;
      options.clearScreens = survey.clearScreens();
      if (!f.pipeClear.empty()) options.pipeClear = f.pipeClear;
      const std::string written = WriteForm(f.form, board_codes, options);
      const ScreenGrid read =
          f.read ? f.read(written) : testing::ReadPipeGrid(written, f.pipeClear);
      const ScreenGrid shown =
          f.form == DisplayForm::kHtml ? screen : testing::WithCodesAsText(screen);
      EXPECT_EQ(testing::GridDifference(f.expect ? f.expect(shown) : shown, read), "")
          << DisplayFormName(f.form) << " " << f.pipeClear << " of " << list;
      if (f.form != DisplayForm::kHtml) {
        EXPECT_EQ(written.find('\n'), written.find("\r\n") + 1) << DisplayFormName(f.form);
      }
    }
  }
}

// A screen with every colour, bright backgrounds too, and text that looks
// like each form's codes.
TEST(DisplayForm, EveryColourAndCodeLikeTextComesBack) {
  std::string board_codes = "@CLS@|12 ^A @CLS |1x|\r\n";
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      board_codes += "@";
      board_codes += "0123456789ABCDEF"[background];
      board_codes += "0123456789ABCDEF"[foreground];
      board_codes += "@x";
    }
    board_codes += "\r\n";
  }
  const ScreenGrid screen = testing::ReadBoardCodeGrid(board_codes);
  FormOptions options;
  options.clearScreens = 1;
  bool dropped = false;
  options.onBrightBackgroundDropped = [&] { dropped = true; };
  const auto written = [&](DisplayForm form) { return WriteForm(form, board_codes, options); };
  // The web page shows every character; the forms a board shows write | as
  // ! and @ as ?, so that none is read as a code.
  const ScreenGrid shown = testing::WithCodesAsText(screen);
  EXPECT_EQ(testing::GridDifference(shown, testing::ReadAnsiGrid(written(DisplayForm::kAnsi))), "");
  EXPECT_EQ(testing::GridDifference(shown, testing::ReadUtf8AnsiGrid(written(DisplayForm::kUtf8))),
            "");
  EXPECT_EQ(testing::GridDifference(screen, testing::ReadHtmlGrid(written(DisplayForm::kHtml))),
            "");
  EXPECT_FALSE(dropped);
  EXPECT_EQ(testing::GridDifference(testing::WithDarkBackgrounds(shown),
                                    testing::ReadCtrlAGrid(written(DisplayForm::kCtrlA))),
            "");
  EXPECT_TRUE(dropped);
  // @X00 and @XFF are other colours: the rest of the grid is the screen's.
  EXPECT_EQ(testing::GridDifference(
                testing::WithDarkBackgrounds(shown),
                testing::ReadPipeGrid(written(DisplayForm::kPipe), kDefaultPipeClear)),
            "");
  ScreenGrid pcboard_screen = shown;
  pcboard_screen.rows[1][0].colour = Colour{8, 0};
  pcboard_screen.rows[16][15].colour = Colour{7, 15};
  EXPECT_EQ(testing::GridDifference(pcboard_screen,
                                    testing::ReadPcboardGrid(written(DisplayForm::kPcboard))),
            "");
}

// Without a title given, the page and the .ANS file take the screen's; with
// one, they show it.
TEST(DisplayForm, TitleOfThePage) {
  const std::string screen = "@CLS@\r\n@0F@  Game  Doors \r\nmore\r\n";
  const struct {
    DisplayForm form;
    std::string title;
    std::string shown;
  } cases[] = {
      {DisplayForm::kHtml, "", "<title>Game Doors</title>"},
      {DisplayForm::kHtml, "Doors & more", "<title>Doors &amp; more</title>"},
      {DisplayForm::kAnsi, "", "SAUCE00Game Doors "},
      {DisplayForm::kAnsi, "Doors & more", "SAUCE00Doors & more "},
  };
  for (const auto& c : cases) {
    FormOptions options;
    options.title = c.title;
    options.clearScreens = 1;
    const std::string written = WriteForm(c.form, screen, options);
    EXPECT_NE(written.find(c.shown), std::string::npos) << written;
    if (c.form == DisplayForm::kHtml) {
      EXPECT_EQ(testing::GridDifference(testing::ReadBoardCodeGrid(screen),
                                        testing::ReadHtmlGrid(written)),
                "");
    }
  }
  FormOptions untitled;
  untitled.untitled = "DOORS.BBS";
  EXPECT_NE(WriteForm(DisplayForm::kHtml, "--- ---\r\n", untitled).find("<title>DOORS.BBS</title>"),
            std::string::npos);
  // A screen whose title does not come soon is untitled, not held whole.
  const std::string long_screen(kTitleLookAheadBytes + 10, '-');
  const std::string page =
      WriteForm(DisplayForm::kHtml, long_screen + "\r\nLate title\r\n", untitled);
  EXPECT_NE(page.find("<title>DOORS.BBS</title>"), std::string::npos);
}

// Hands every text on as one that may hold bytes of every kind, so that the
// writer looks at each byte rather than copying what the kinds say is plain.
class EveryKind final : public DisplayWriter {
 public:
  explicit EveryKind(DisplayWriter& writer) : writer_(writer) {}
  void Text(std::string_view cp437) override { writer_.TextOfKinds(cp437, 0xFF); }
  void SetColour(Colour colour) override { writer_.SetColour(colour); }
  void ClearScreen() override { writer_.ClearScreen(); }
  void LineEnd() override { writer_.LineEnd(); }
  void Finish() override { writer_.Finish(); }

 private:
  DisplayWriter& writer_;
};

// A form writes the same bytes whether it looks at each byte of a text or
// copies a text whose kinds say it is plain, and whether it is written alone
// or with the other forms through one FanOutWriter: on texts of every kind,
// texts longer than a writer's buffer and lines longer than the screen.
TEST(DisplayForm, TheSameBytesHoweverTheTextComes) {
  std::string every_byte;
  for (int i = 1; i < 256; ++i) {
    if (i != '\r' && i != '\n' && i != '@') every_byte += static_cast<char>(i);
  }
  const std::string screens[] = {
      "@CLS@@1F@Doors <&> \"quoted\" 'it'\r\n@07@%UN |07 \x01R\r\n",
      "@4E@" + every_byte + "\r\n@0F@" + every_byte + every_byte,
      "@3F@" + std::string(10000, 'x') + "\xB3" + std::string(9000, '\xC4') + "\r\nend",
      "@2A@" + std::string(5000, '<') + "@CLS@" + std::string(300, '%') + "ABC\r\n",
  };
  for (const std::string& screen : screens) {
    FormOptions options;
    options.title = "Doors";
    std::vector<std::unique_ptr<StringSink>> sinks;
    std::vector<std::unique_ptr<DisplayWriter>> writers;
    for (size_t form = 0; form < kDisplayFormNames.size(); ++form) {
      sinks.push_back(std::make_unique<StringSink>());
      writers.push_back(NewFormWriter(static_cast<DisplayForm>(form), *sinks.back(), options));
    }
    FanOutWriter all(writers);
    ParseBoardCodes(screen, all);
    for (size_t form = 0; form < kDisplayFormNames.size(); ++form) {
      const auto display_form = static_cast<DisplayForm>(form);
      const std::string alone = WriteForm(display_form, screen, options);
      StringSink careful;
      const std::unique_ptr<DisplayWriter> writer = NewFormWriter(display_form, careful, options);
      EveryKind every_kind(*writer);
      ParseBoardCodes(screen, every_kind);
      EXPECT_EQ(careful.bytes(), alone) << kDisplayFormNames[form] << " of " << screen.substr(0, 9);
      EXPECT_EQ(sinks[form]->bytes(), alone)
          << kDisplayFormNames[form] << " of " << screen.substr(0, 9);
    }
  }
}

}  // namespace
}  // namespace quorl
