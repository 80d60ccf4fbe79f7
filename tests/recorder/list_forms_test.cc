// The door list in the forms that quorl.toml names, written by quorl and
// quorlset beside the board's own files.

#include <gtest/gtest.h>

#include <string>

#include "board/settings.h"
#include "display/board_code_parser.h"
#include "display/display_form.h"
#include "display/testing/screen_grid.h"
#include "initialiser/initialiser_run.h"
#include "recorder/recorder_run.h"
#include "testing/fatal_text.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"

namespace quorl::testing {
namespace {

const char* const kFormFiles[] = {"LISTS/doors.ans",  "LISTS/doors.asc", "LISTS/doors.utf8ans",
                                  "LISTS/doors.html", "LISTS/doors.msg", "LISTS/doors.pipe",
                                  "LISTS/DOORSG"};

// Every form on one small board; the board's own files are the bytes the
// same use writes without settings.
TEST(ListFormsTest, EveryFormBesideTheBoardsOwnFiles) {
  TempBoard board;
  board.CopyFrom(Fixture("forms_board"));
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  ExpectGoldenFiles(Fixture("forms_board.expected"), board.dir());
  for (const char* file : kWrittenFiles) {
    EXPECT_EQ(board.Read(file), ReadBytes(Fixture(std::string("small_board.expected/") + file)))
        << file;
  }
}

// Each form holds what its writer makes of DOORS.BBS read back: quorl's
// own tokens and the board's codes agree in every form.
TEST(ListFormsTest, EachFormIsDoorsBbsConverted) {
  for (const bool initialise : {false, true}) {
    SCOPED_TRACE(initialise ? "quorlset" : "quorl");
    TempBoard board;
    board.CopyFrom(Fixture("forms_board"));
    TestHost host(board.dir());
    if (initialise) {
      StringSink warnings;
      InitialiseStatistics(host, warnings);
    } else {
      RecordDoorUse(host, "1");
    }
    const std::string doors = board.Read("BBS/DISP/DOORS.BBS");
    const Settings settings = ParseSettings(board.Read("quorl.toml"), "quorl.toml");
    ASSERT_EQ(settings.lists.size(), 7u);
    for (const ListForm& list : settings.lists) {
      SCOPED_TRACE(list.path);
      FormOptions options;
      options.date = "19940307";
      if (list.form == DisplayForm::kHtml) {
        options.title = "Door Usage Statistics";
        options.clearScreens = initialise ? 0 : 1;
      }
      options.untitled = list.path.substr(list.path.find('/') + 1);
      StringSink converted;
      const auto writer = NewFormWriter(list.form, converted, options);
      ParseBoardCodes(doors, *writer);  // to the end: Finish included
      EXPECT_TRUE(board.Read(list.path) == converted.bytes());
    }
  }
}

// What a caller sees of each form written by quorl, read back by a reader of
// that form alone, is DOORS.BBS cell for cell.
TEST(ListFormsTest, EachFormShowsTheCellsOfDoorsBbs) {
  TempBoard board;
  board.CopyFrom(Fixture("forms_board"));
  TestHost host(board.dir());
  RecordDoorUse(host, "2");
  const ScreenGrid doors = ReadBoardCodeGrid(board.Read("BBS/DISP/DOORS.BBS"));
  const struct {
    const char* file;
    ScreenGrid (*read)(std::string_view);
    bool colours;
  } cases[] = {
      {"LISTS/doors.ans", ReadAnsiGrid, true},
      {"LISTS/doors.asc", ReadAsciiGrid, false},
      {"LISTS/doors.utf8ans", ReadUtf8AnsiGrid, true},
      {"LISTS/doors.html", ReadHtmlGrid, true},
      {"LISTS/doors.msg", ReadCtrlAGrid, true},
      {"LISTS/doors.pipe",
       [](std::string_view bytes) { return ReadPipeGrid(bytes, kDefaultPipeClear); }, true},
      {"LISTS/DOORSG", ReadPcboardGrid, true},
  };
  for (const auto& c : cases) {
    const ScreenGrid grid = c.read(board.Read(c.file));
    EXPECT_TRUE(grid.faults.empty()) << c.file << ": " << grid.faults.front();
    EXPECT_EQ(GridDifference(c.colours ? doors : WithoutColours(doors), grid), "") << c.file;
  }
  EXPECT_GT(doors.rows.size(), 8u);
}

// Door names and callers' names that hold the codes boards read (pipe codes
// of Mystic, ENiGMA and WWIV, @-codes, Ctrl-A and heart codes, ENiGMA's MCI
// codes) stay text in every form a board shows, of the door list and of a
// bulletin: each form, read back by a reader that faults on any code of
// those tables, shows the cells of the board's own file with | as ! and @,
// control characters and a capital after a % as ?. The web page shows the
// names as they are.
TEST(ListFormsTest, NamesHoldingCodesStayTextInEveryForm) {
  TempBoard board;
  const std::vector<std::string> doors = {"|CL Door",
                                          "|UN",
                                          "Door |7 |#1",
                                          "||",
                                          "Jo|07",
                                          "@X0F%UN%BN1",
                                          "\x01R\x03"
                                          "1\x10"
                                          "A"};
  const std::vector<std::string> callers = {"|CL", "|UN", "|7", "|#1", "||", "Jo|07", "%UN@X1F"};
  board.SetUp(doors);
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml",
              "[lists]\nansi = 'doors.ans'\nascii = 'doors.asc'\nutf8 = 'doors.utf8ans'\n"
              "html = 'doors.html'\nctrl_a = 'doors.msg'\npipe = 'doors.pipe'\n"
              "pcboard = 'DOORSG'\n[history]\n"
              "[[bulletin]]\ntitle = 'Last |CL plays'\nkind = 'recent'\nbbs = 'recent.bbs'\n"
              "ansi = 'recent.ans'\nascii = 'recent.asc'\nutf8 = 'recent.utf8ans'\n"
              "html = 'recent.html'\nctrl_a = 'recent.msg'\npipe = 'recent.pipe'\n"
              "pcboard = 'RECENTG'\n");
  TestHost host(board.dir());
  for (size_t i = 0; i < callers.size(); ++i) {
    board.SetCaller(callers[i]);
    RecordDoorUse(host, std::to_string(i + 1));
  }
  const struct {
    const char* list;
    const char* bulletin;
    ScreenGrid (*read)(std::string_view);
    bool colours;
  } forms[] = {
      {"doors.ans", "recent.ans", ReadAnsiGrid, true},
      {"doors.asc", "recent.asc", ReadAsciiGrid, false},
      {"doors.utf8ans", "recent.utf8ans", ReadUtf8AnsiGrid, true},
      {"doors.msg", "recent.msg", ReadCtrlAGrid, true},
      {"doors.pipe", "recent.pipe",
       [](std::string_view bytes) { return ReadPipeGrid(bytes, kDefaultPipeClear); }, true},
      {"DOORSG", "RECENTG", ReadPcboardGrid, true},
  };
  for (const bool bulletin : {false, true}) {
    const ScreenGrid screen =
        ReadBoardCodeGrid(board.Read(bulletin ? "recent.bbs" : "BBS/DISP/DOORS.BBS"));
    ASSERT_GT(screen.rows.size(), callers.size() + 5);
    const ScreenGrid shown = WithCodesAsText(screen);
    for (const auto& f : forms) {
      const char* file = bulletin ? f.bulletin : f.list;
      SCOPED_TRACE(file);
      const ScreenGrid grid = f.read(board.Read(file));
      EXPECT_TRUE(grid.faults.empty()) << grid.faults.front();
      EXPECT_EQ(GridDifference(f.colours ? shown : WithoutColours(shown), grid), "");
    }
    const char* page = bulletin ? "recent.html" : "doors.html";
    EXPECT_EQ(GridDifference(screen, ReadHtmlGrid(board.Read(page))), "") << page;
  }
  // The names reached the lists: the board's own file holds them as they are.
  const std::string list = board.Read("BBS/DISP/DOORS.BBS");
  for (const char* text : {"|CL Door", "Door |7 |#1", "Jo|07", "@X0F%UN%BN1"}) {
    EXPECT_NE(list.find(text), std::string::npos) << text;
  }
  EXPECT_NE(board.Read("doors.pipe").find("Jo!07"), std::string::npos);
}

TEST(ListFormsTest, BadSettingsStopTheRunBeforeAnythingIsWritten) {
  TempBoard board;
  board.CopyFrom(Fixture("forms_board"));
  board.Write("quorl.toml", "[lists]\nansi = 'LISTS/doors.ans'\nansi_art = 'x'\n");
  const auto before = Snapshot(board.dir());
  TestHost host(board.dir());
  const auto recorded = CaughtFatal([&] { RecordDoorUse(host, "2"); });
  ASSERT_TRUE(recorded.has_value());
  EXPECT_STREQ(recorded->text(), "Illegal function call");
  EXPECT_NE(recorded->detail().find("line 3, column 1: unknown key 'ansi_art'"), std::string::npos)
      << recorded->detail();
  StringSink warnings;
  const auto initialised = CaughtFatal([&] { InitialiseStatistics(host, warnings); });
  ASSERT_TRUE(initialised.has_value());
  EXPECT_STREQ(initialised->text(), "Illegal function call");
  EXPECT_EQ(Snapshot(board.dir()), before);
}

// A form that cannot be written stops no door: the use is saved, the other
// forms written, the form and its reason told on the report stream.
TEST(ListFormsTest, AFormThatCannotBeWrittenStopsNoDoor) {
  TempBoard board;
  board.CopyFrom(Fixture("forms_board"));
  board.Write("quorl.toml", "[lists]\nascii = 'NO/SUCH/doors.asc'\nansi = 'LISTS/doors.ans'\n");
  TestHost host(board.dir());
  StringSink report;
  EXPECT_EQ(RecordDoorUse(host, "2", report), RunOutcome::kIncomplete);
  EXPECT_EQ(report.bytes(),
            "quorl: not written, the door's use is counted: 'NO/SUCH/doors.asc': No such file or "
            "directory (a directory on its path is missing: make it) (quorlset --check checks the "
            "whole set-up)\n");
  EXPECT_EQ(board.Read("QUORL.STA"), ReadBytes(Fixture("small_board.expected/QUORL.STA")));
  EXPECT_EQ(board.Read("LISTS/doors.ans"),
            ReadBytes(Fixture("forms_board.expected/LISTS/doors.ans")));
}

}  // namespace
}  // namespace quorl::testing
