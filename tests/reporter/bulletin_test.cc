// The bulletins, written in process as quorl writes them after a use: golden
// files in the board's codes and JSON, and the screen's size.

#include "history/bulletin.h"

#include <gtest/gtest.h>

#include <string>

#include "board/configuration.h"
#include "board/statistics.h"
#include "display/board_code_parser.h"
#include "display/board_code_writer.h"
#include "display/display_form.h"
#include "display/screen_survey.h"
#include "display/testing/screen_grid.h"
#include "history/bulletin_screen.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"
#include "util/date_text.h"

namespace quorl::testing {
namespace {

BulletinOutput BoardCodes(std::string path) {
  return {BulletinOutput::Kind::kBoardCodes, DisplayForm::kAnsi, std::move(path)};
}

// Reads the board as quorl does after counting a use, and writes its
// bulletins.
void WriteBoardBulletins(TestHost& host, const Settings& settings) {
  TextStore texts;
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const std::string today = DateText(host.today);
  LoadStatistics(host, texts, today, board);
  FillInDefaults(today, board);
  WriteBulletins(host, settings, board, host.today);
}

TEST(BulletinTest, GoldenBulletins) {
  TempBoard board;
  board.CopyFrom(Fixture("history_board"));
  board.MakeDir("BBS/DISP");
  TestHost host(board.dir());
  using Kind = Bulletin::Kind;
  // Read from the log's end back as far as each period goes.
  Settings settings;
  settings.history = HistorySettings{};
  settings.bulletins = {
      {Kind::kTop,
       "Most played this week",
       Period::kSevenDays,
       10,
       10,
       {BoardCodes("BBS/DISP/TOP7D.BBS")}},
      {Kind::kTop,
       "Most played in the month",
       Period::kMonth,
       2,
       10,
       {BoardCodes("BBS/DISP/TOPMONTH.BBS")}},
      {Kind::kRecent, "Last plays", Period::kAll, 10, 4, {BoardCodes("BBS/DISP/RECENT.BBS")}},
  };
  host.today = {2026, 12, 14};
  WriteBoardBulletins(host, settings);
  // With a json output the whole log is read, from its start.
  settings.bulletins = {
      {Kind::kTop,
       "Most played ever",
       Period::kAll,
       10,
       10,
       {BoardCodes("BBS/DISP/TOPALL.BBS"), {BulletinOutput::Kind::kJson, {}, "BULLETIN.JSON"}}},
      {Kind::kTop,
       "Most played in the month",
       Period::kMonth,
       2,
       10,
       {BoardCodes("BBS/DISP/TOPMONTH2.BBS")}},
  };
  WriteBoardBulletins(host, settings);
  EXPECT_EQ(board.Read("BBS/DISP/TOPMONTH2.BBS"), board.Read("BBS/DISP/TOPMONTH.BBS"));
  // The callers with the most plays, of all doors in the year, of door 1 in
  // all the log.
  settings.bulletins = {
      {Kind::kCallers, "Top callers", Period::kYear, 10, 10, {BoardCodes("BBS/DISP/CALLERS.BBS")}},
      {Kind::kCallers,
       "Lord's fans",
       Period::kAll,
       3,
       10,
       {BoardCodes("BBS/DISP/CALLERS1.BBS")},
       1},
  };
  WriteBoardBulletins(host, settings);
  // A day without plays.
  settings.bulletins = {
      {Kind::kTop, "Nothing today?", Period::kToday, 10, 10, {BoardCodes("BBS/DISP/EMPTY.BBS")}}};
  host.today = {2026, 12, 16};
  WriteBoardBulletins(host, settings);
  ExpectGoldenFiles(Fixture("history_board.expected"), board.dir());
}

// Entries out of time order (a clock put back to 1980) count where their
// dates fall: the 30-day bulletin, read backwards, counts what quorlstat
// counts reading forwards, with one such entry among 200 and with 999 in a
// row.
TEST(BulletinTest, EntriesOutOfTimeOrderDoNotStopTheBulletin) {
  for (int old : {1, 999}) {
    SCOPED_TRACE(old);
    TempBoard board;
    board.CopyFrom(Fixture("history_board"));
    board.MakeDir("BBS/DISP");
    std::string log = "time,node,door,name,caller\r\n";
    const auto uses = [&](int count, int first_day) {
      for (int i = 0; i < count; ++i) {
        log += "2026-12-" + std::string(first_day + i / 10 < 10 ? "0" : "") +
               std::to_string(first_day + i / 10) + "T12:00:00+01:00,1,1," +
               "Legend of the Red Dragon,Caller " + std::to_string(i) + "\r\n";
      }
    };
    uses(100, 1);
    for (int i = 0; i < old; ++i) {
      log += "1980-01-01T00:00:00+01:00,1,2,Trade Wars 2002,Early Bird\r\n";
    }
    uses(100, 4);
    board.Write("QUORL.LOG", log);
    TestHost host(board.dir());
    host.today = {2026, 12, 14};
    Settings settings;
    settings.history = HistorySettings{};
    settings.bulletins = {{Bulletin::Kind::kTop,
                           "Most played in 30 days",
                           Period::kThirtyDays,
                           10,
                           10,
                           {BoardCodes("BBS/DISP/TOP30D.BBS")}}};
    WriteBoardBulletins(host, settings);
    const std::string bulletin = board.Read("BBS/DISP/TOP30D.BBS");
    EXPECT_NE(bulletin.find("Uses in the 30 days to 12-14-2026, 200 in all"), std::string::npos)
        << Visible(bulletin);
    const ProcessResult report = RunProcess(
        QuorlstatProgram(), {"--csv", "--period", "30d", "--as-of", "2026-12-14"}, board.dir());
    EXPECT_NE(report.out.find("\r\n1,1,Legend of the Red Dragon,200,100.0,"), std::string::npos)
        << report.out;
  }
}

// Every golden bulletin in every form, read back by that form's own reader,
// shows the cells of the board's codes.
TEST(BulletinTest, EveryFormShowsTheCellsOfTheBoardsCodes) {
  const struct {
    DisplayForm form;
    ScreenGrid (*read)(std::string_view);
    bool colours;
  } forms[] = {
      {DisplayForm::kAnsi, ReadAnsiGrid, true},
      {DisplayForm::kAscii, ReadAsciiGrid, false},
      {DisplayForm::kUtf8, ReadUtf8AnsiGrid, true},
      {DisplayForm::kHtml, ReadHtmlGrid, true},
      {DisplayForm::kCtrlA, ReadCtrlAGrid, true},
      {DisplayForm::kPipe,
       [](std::string_view bytes) { return ReadPipeGrid(bytes, kDefaultPipeClear); }, true},
      {DisplayForm::kPcboard, ReadPcboardGrid, true},
  };
  for (const char* name : {"EMPTY.BBS", "RECENT.BBS", "TOP7D.BBS", "TOPALL.BBS", "TOPMONTH.BBS"}) {
    const std::string codes =
        ReadBytes(Fixture(std::string("history_board.expected/BBS/DISP/") + name));
    const ScreenGrid expected = ReadBoardCodeGrid(codes);
    for (const auto& f : forms) {
      SCOPED_TRACE(std::string(name) + " " + std::string(DisplayFormName(f.form)));
      StringSink out;
      ScreenSurvey survey;
      ParseBoardCodes(codes, survey);
      FormOptions options;
      options.clearScreens = survey.clearScreens();
      const auto writer = NewFormWriter(f.form, out, options);
      ParseBoardCodes(codes, *writer);
      const ScreenGrid grid = f.read(out.bytes());
      EXPECT_TRUE(grid.faults.empty()) << grid.faults.front();
      EXPECT_EQ(GridDifference(f.colours ? expected : WithoutColours(expected), grid), "");
    }
  }
}

// Fifteen doors fill 22 rows of 79 columns at most; the tokens through any
// writer are the board's codes as written straight.
TEST(BulletinTest, FifteenDoorsFitTheScreen) {
  Board board;
  board.doorCount = 20;
  board.doors = NewDoorTable(20);
  board.namedDoors = 20;
  const std::vector<std::string> names = DoorNames(20);
  for (int door = 1; door <= 20; ++door) {
    board.doors[door].name = names[door - 1];
    board.doors[door].uses = static_cast<Number>(door * 1000);
  }
  const std::vector<RankedDoor> ranked = {{20, 20000}, {19, 19000}, {18, 18000}, {17, 17000},
                                          {16, 16000}, {15, 15000}, {14, 14000}, {13, 13000},
                                          {12, 12000}, {11, 11000}, {10, 10000}, {9, 9000},
                                          {8, 8000},   {7, 7000},   {6, 6000},   {5, 5000}};
  const BulletinScreen screen = TopBulletinScreen(board, "A title far too long for the title box",
                                                  Period::kAll, ranked, 15, {2026, 12, 14});
  TextWriter straight;
  BoardCodeOutput out(straight);
  RenderBulletin(screen, out);
  TextWriter through;
  BoardCodeWriter writer(through);
  TokenOutput tokens(writer);
  RenderBulletin(screen, tokens);
  EXPECT_EQ(through.bytes(), straight.bytes());

  const std::string text(straight.bytes());
  int rows = 0;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    ++rows;
    EXPECT_LE(Visible(text.substr(start, end - start)).size(), 79u) << rows;
  }
  EXPECT_EQ(rows, 22);
}

}  // namespace
}  // namespace quorl::testing
