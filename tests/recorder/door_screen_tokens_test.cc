// The door lists as display tokens: rendered straight into the board's codes
// they are the bytes that the board-code parser reads back into the very
// tokens that the same rendering gives any DisplayWriter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/configuration.h"
#include "board/statistics.h"
#include "display/board_code_parser.h"
#include "display/board_code_writer.h"
#include "display/screen_survey.h"
#include "host/memory_host.h"
#include "initialiser/initial_screen.h"
#include "recorder/door_screen.h"
#include "recorder/rip_list.h"

namespace quorl {
namespace {

// Every token as a line of text; consecutive texts and hidden bytes joined,
// as a parser may cut them anywhere.
class TokenRecorder final : public DisplayWriter {
 public:
  void Text(std::string_view cp437) override { Add("text ", cp437); }
  void SetColour(Colour c) override {
    tokens.push_back("colour " + std::to_string(c.background) + "/" + std::to_string(c.foreground));
  }
  void ClearScreen() override { tokens.push_back("clear"); }
  void LineEnd() override { tokens.push_back("line end"); }
  void Hidden(std::string_view bytes) override { Add("hidden ", bytes); }

  std::vector<std::string> tokens;

 private:
  void Add(const std::string& kind, std::string_view bytes) {
    if (!tokens.empty() && tokens.back().rfind(kind, 0) == 0) {
      tokens.back().append(bytes);
    } else {
      tokens.push_back(kind + std::string(bytes));
    }
  }
};

Board LoadedBoard(MemoryHost& host, TextStore& texts) {
  host.AddFile("QUORL.CFG",
               "comment\r\nBBS\r\n12\r\nLegend of the Red Dragon\r\nA name longer than twenty-five "
               "columns\r\n\r\nUsurper\r\nA|07\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\n");
  host.AddFile(
      "QUORL.STA",
      "Legend of the Red Dragon\r\nBob @0C@\r\n01-02-2026\r\n 12345 \r\n"
      "A name longer than twenty-five columns\r\nAn eighteen-letter\r\n01-03-2026\r\n 7 \r\n");
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  LoadStatistics(host, texts, "12-14-2026", board);
  FillInDefaults("12-14-2026", board);
  return board;
}

template <typename Render>
void ExpectTheSameTokens(const Render& render) {
  TextWriter bytes;
  BoardCodeOutput board_codes(bytes);
  render(board_codes);
  TokenRecorder parsed;
  ParseBoardCodes(bytes.bytes(), parsed);

  TokenRecorder rendered;
  TokenOutput tokens(rendered);
  render(tokens);
  EXPECT_EQ(parsed.tokens, rendered.tokens);
  EXPECT_GT(rendered.tokens.size(), 100u);
}

TEST(DoorScreenTest, TheBoardCodesReadBackAsTheRenderedTokens) {
  MemoryHost host;
  TextStore texts;
  const Board board = LoadedBoard(host, texts);
  ExpectTheSameTokens([&](auto& out) { RenderDoorScreen(board, out); });
  ExpectTheSameTokens([&](auto& out) { RenderRipList(board, out); });
  ExpectTheSameTokens([&](auto& out) { RenderInitialScreen(board, "12-14-2026", out); });
}

// A web page of the door list is titled from the screen's head alone: it
// finds there what the whole screen gives, the title and every clear screen.
TEST(DoorScreenTest, TheHeadSurveysAsTheWholeScreen) {
  MemoryHost host;
  TextStore texts;
  const Board board = LoadedBoard(host, texts);
  const Rendering rendering = DoorScreenTokens(board);
  ScreenSurvey whole;
  rendering.tokens(whole);
  ScreenSurvey head;
  rendering.head(head);
  EXPECT_EQ(head.title(), whole.title());
  EXPECT_EQ(head.title(), "Door Usage Statistics");
  EXPECT_EQ(head.titleCut(), whole.titleCut());
  EXPECT_EQ(head.titleLine(), whole.titleLine());
  EXPECT_EQ(head.clearScreens(), whole.clearScreens());
}

}  // namespace
}  // namespace quorl
