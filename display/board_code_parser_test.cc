/*
 * Checks the parser by turning its tokens into a short readable string and comparing that with the
 * expected one. Two tables, plain screens and RIP screens, are each read whole and then again in
 * small pieces. Because neighbouring text tokens of one colour merge in the description, both ways
 * of reading must give the same string. Two fixture files then check that a RIP menu reads as its
 * plain counterpart does.
 */
#include "display/board_code_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quorl {
namespace {

// The screen as runs of text in one colour, the way it was read before the
// parser streamed: each run as {BF} (colour) or {--} (none set) and its text,
// <CLS> for a clear, "\n" for a line end. Hidden bytes are left out.
class Describer final : public DisplayWriter {
 public:
  void Text(std::string_view cp437) override {
    // A tag is written only when a run begins or the colour differs from the run's, so text split
    // over several tokens looks like one.
    if (!inRun_ || runColour_ != colour_) {
      char tag[8] = "{--}";
      if (colour_)
        std::snprintf(tag, sizeof tag, "{%X%X}", colour_->background, colour_->foreground);
      out += tag;
      inRun_ = true;
      runColour_ = colour_;
    }
    out += cp437;
  }
  void SetColour(Colour colour) override { colour_ = colour; }
  void ClearScreen() override {
    out += "<CLS>";
    // The next text starts a new run and repeats its tag even if the colour is unchanged.
    inRun_ = false;
  }
  void LineEnd() override {
    out += "\n";
    inRun_ = false;
  }
  // Brackets keep the token borders visible, unlike for text.
  void Hidden(std::string_view bytes) override { hidden += "[" + std::string(bytes) + "]"; }
  void Finish() override { ++finished; }

  std::string out;
  std::string hidden;
  int finished = 0;

 private:
  // Empty until the first colour code. Line ends and clears leave it alone, which is how a colour
  // carries over to the next line.
  std::optional<Colour> colour_;
  bool inRun_ = false;
  std::optional<Colour> runColour_;
};

std::string Describe(std::string_view bytes) {
  Describer describer;
  ParseBoardCodes(bytes, describer);
  EXPECT_EQ(describer.finished, 1);
  return describer.out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string parsed;
};

// Must stay above the RIP table, which is built from it when the program starts.
const std::string kRipLine = "!|*|1K|w0000270N12|#|#|#\r\n";

// Some literals are cut after a hex escape because the escape would otherwise swallow the hex
// digits behind it, as in 0x14 followed by 111.
const Case kCodesAndLines[] = {
    {"plain text", "Doors\r\n", "{--}Doors\n"},
    {"colour codes", "@4F@ab@1F@cd\r\n", "{4F}ab{1F}cd\n"},
    {"hex digits in either case", "@1f@a@Ae@b", "{1F}a{AE}b"},
    {"colour carries over the line break", "@71@a\r\nb\r\n", "{71}a\n{71}b\n"},
    {"codes take no text", "@0F@@4F@x", "{4F}x"},
    {"clear screen", "@CLS@  x", "<CLS>{--}  x"},
    {"unknown codes are text", "@USER@ @0G@ @cls@ @4F", "{--}@USER@ @0G@ @cls@ @4F"},
    {"an @ before a code", "@@0F@x", "{--}@{0F}x"},
    {"bare LF ends a line", "a\nb", "{--}a\n{--}b"},
    {"bare CR is dropped", "a\rb\r\n", "{--}ab\n"},
    {"empty lines", "\r\n\r\n", "\n\n"},
    {"trailing code, no text", "a\r\n@07@", "{--}a\n"},
    {"empty file", "", ""},
    {"0x1A ends the screen",
     "a\r\nb\x1a"
     "SAUCE00\r\n",
     "{--}a\n{--}b"},
    {"0x1A inside a code",
     "@0\x1a"
     "F@x",
     "{--}@0"},
    {"0x14 is text outside RIP",
     "a\x14"
     "111",
     "{--}a\x14"
     "111"},
};

// In "closing 0x14 opens nothing" the first marker shows one 5, the second 0x14 closes it and is
// hidden, and the 155 after it is plain text: 5155. After a line end the same 0x14 opens a marker
// again, so 166 shows a single 6.
const Case kRipScreens[] = {
    {"command line is hidden", kRipLine + "x\r\n", "{--}x\n"},
    {"command line alone", "!|*|1K|w0000270N12|#|#|#", ""},
    {"one-digit door",
     kRipLine + "@71@  0\x14"
                "177 - LORD\x14  |",
     "{71}  07 - LORD  |"},
    {"two-digit door",
     kRipLine + "  \x14"
                "21212 - Usurper\x14 |",
     "{--}  12 - Usurper |"},
    {"copies differ",
     kRipLine + "\x14"
                "21213 - X\x14",
     "{--}21213 - X"},
    {"digit count out of range",
     kRipLine + "\x14"
                "3123123",
     "{--}3123123"},
    {"not digits",
     kRipLine + "\x14"
                "1aa",
     "{--}1aa"},
    {"cut short",
     kRipLine + "\x14"
                "212",
     "{--}212"},
    {"closing 0x14 opens nothing",
     kRipLine + "\x14"
                "155\x14"
                "155",
     "{--}5155"},
    {"a new line closes a marker",
     kRipLine + "\x14"
                "155\r\n\x14"
                "166",
     "{--}5\n{--}6"},
    {"0x1A in the command line", "!|*|1K\x1a|#\r\nx", ""},
};

TEST(BoardCodeParser, ReadsCodesAndLines) {
  for (const Case& c : kCodesAndLines) {
    EXPECT_EQ(Describe(c.bytes), c.parsed) << c.name;
  }
}

TEST(BoardCodeParser, RipCommandLineAndNumberMarkers) {
  for (const Case& c : kRipScreens) {
    EXPECT_EQ(Describe(c.bytes), c.parsed) << c.name;
  }
}

// What the menu does not show is still there, as Hidden tokens: the board's
// own form of the screen can be written back byte for byte.
TEST(BoardCodeParser, RipBytesNotShownAreHidden) {
  Describer describer;
  ParseBoardCodes(kRipLine +
                      "  0\x14"
                      "177 - LORD\x14 \x14"
                      "x\r\n",
                  describer);
  // Four tokens: the command line with its line end, the marker with the first copy of the digit,
  // the closing 0x14, and a 0x14 before x that opens nothing.
  EXPECT_EQ(describer.hidden, "[" + kRipLine +
                                  "][\x14"
                                  "17][\x14][\x14]");
  EXPECT_EQ(describer.out, "{--}  07 - LORD x\n");
}

TEST(BoardCodeParser, RecognisesRipByFirstLine) {
  EXPECT_TRUE(IsRipFile(kRipLine));
  EXPECT_TRUE(IsRipFile("!|"));
  // The opening counts only at the very start of the file, not on a later line.
  EXPECT_FALSE(IsRipFile("@CLS@\r\n!|*|1K"));
  EXPECT_FALSE(IsRipFile(""));
}

// A file read in pieces, split anywhere, gives the tokens of the whole.
TEST(BoardCodeParser, PiecesOfAnySizeReadAsTheWhole) {
  std::vector<Case> cases(std::begin(kCodesAndLines), std::end(kCodesAndLines));
  cases.insert(cases.end(), std::begin(kRipScreens), std::end(kRipScreens));
  for (const Case& c : cases) {
    // The longest code takes six bytes, so these sizes cut codes at each inner position and also
    // go one past the longest.
    for (std::size_t piece = 1; piece <= 7; ++piece) {
      Describer describer;
      BoardCodeParser parser(describer);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        // After the end mark feeding stops, but Finish is still due.
        if (!parser.Feed(std::string_view(c.bytes).substr(at, piece))) break;
      }
      parser.Finish();
      // Only the shown text is compared, since the hidden command line may come as several tokens.
      EXPECT_EQ(describer.out, c.parsed) << c.name << ", pieces of " << piece;
      EXPECT_EQ(describer.finished, 1);
    }
  }
}

TEST(BoardCodeParser, StopsReadingAtTheEndMark) {
  Describer describer;
  BoardCodeParser parser(describer);
  EXPECT_TRUE(parser.Feed("ab"));
  // The c before the mark is still read, while the clear screen after it is not, and later calls
  // keep returning false.
  EXPECT_FALSE(parser.Feed("c\x1a@CLS@"));
  EXPECT_FALSE(parser.Feed("more"));
  parser.Finish();
  EXPECT_EQ(describer.out, "{--}abc");
}

std::string Fixture(const std::string& name) {
  // Binary mode keeps CR LF and 0x1A as they are in the file on Windows too.
  std::ifstream in(std::string(QUORL_DISPLAY_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BoardCodeParser, RipMenuReadsLikeTheBbsMenu) {
  const std::string bbs = Fixture("doors.bbs");
  const std::string rip = Fixture("doors.rip");
  // Guards against two equal fixtures, with which the comparison below would prove nothing.
  ASSERT_NE(bbs, rip);
  const std::string screen = Describe(bbs);
  EXPECT_EQ(Describe(rip), screen);
  std::vector<std::string> lines;
  // Collects only lines that end in a line feed; text after the last one is not counted.
  for (std::size_t at = 0, end; (end = screen.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(screen.substr(at, end - at));
  }
  EXPECT_EQ(lines.size(), 10u);
  // The colour changes around the 0xB3 byte show that hiding the number markers leaves colours and
  // digits in place.
  EXPECT_TRUE(lines.at(6).starts_with("{07}  {0F}\xB3{71}  01 - Legend of the Red Dragon  {0F}"))
      << lines.at(6);
}

}  // namespace
}  // namespace quorl
