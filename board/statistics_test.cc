// Reading a board and its statistics, and saving them, in memory.

#include "board/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "board/configuration.h"
#include "host/memory_host.h"
#include "testing/fatal_text.h"

namespace quorl {
namespace {

// No stored record in these tests carries this date, so finding it in a result shows that it was
// filled in.
constexpr std::string_view kToday = "12-14-2026";

// Four doors take the four paths through loading: a name that matches, a name that differs, a
// match with empty texts, and no record at all.
TEST(StatisticsTest, RecordsAreMatchedByNameAndSavedUnderTheConfiguredName) {
  MemoryHost host;
  host.AddFile("QUORL.CFG", "comment\r\nBBS\r\n4\r\nOne\r\nTwo renamed\r\nThree\r\nFour\r\n");
  // Door 2 was renamed since; door 4 has no record yet.
  host.AddFile("QUORL.STA",
               "One\r\nAnn\r\n01-02-2026\r\n 5 \r\nTwo\r\nBob\r\n01-03-2026\r\n 7 \r\n"
               "Three\r\n\r\n\r\n 2 \r\n");
  // Declared before the board, and so destroyed after it: the board's texts are views into what
  // this store keeps.
  TextStore texts;
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  LoadStatistics(host, texts, kToday, board);
  // Must come between loading and saving. Without it door 3, whose texts are empty, and door 4,
  // which has no record, would be saved with blank user and date lines.
  FillInDefaults(kToday, board);
  // Doors count from 1, so the empty first row only fills index 0.
  const struct {
    std::string_view lastUser, lastDate;
    Number uses;
  } expected[] = {{}, {"Ann", "01-02-2026", 5},
                  {kDefaultLastUser, kToday, 0},  // reset: the name differs
                  {kDefaultLastUser, kToday, 2},  // empty texts get the defaults
                  {kDefaultLastUser, kToday, 0}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(board.LastUser(i), expected[i].lastUser) << i;
    EXPECT_EQ(board.LastDate(i), expected[i].lastDate) << i;
    EXPECT_EQ(board.doors[i].uses, expected[i].uses) << i;
  }
  SaveStatistics(host, board);
  // Door 2 is now stored as "Two renamed", so the next load matches it and keeps its count instead
  // of resetting it again.
  EXPECT_EQ(*host.FileAt("QUORL.STA"),
            "One\r\nAnn\r\n01-02-2026\r\n 5 \r\n"
            "Two renamed\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n 0 \r\n"
            "Three\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n 2 \r\n"
            "Four\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n 0 \r\n");
}

// Name lines: the recorder needs one for every door, the initialiser takes
// fewer and counts them.
TEST(StatisticsTest, NameLines) {
  MemoryHost host;
  // The count says three doors but only two names follow, which is the one difference the two
  // modes treat differently.
  host.AddFile("QUORL.CFG", "comment\r\nBBS\r\n3\r\nOne\r\nTwo\r\n");
  TextStore texts;
  Board board = ReadConfiguration(host, texts, NameLines::kOptional);
  EXPECT_EQ(board.root, "BBS");
  // Counts the names found, not the doors: the table still has an entry for door 3, with an empty
  // name.
  EXPECT_EQ(board.namedDoors, 2);
  EXPECT_EQ(board.doors[1].name, "One");
  EXPECT_EQ(board.doors[3].name, "");
  // The third name is required here, so reading it runs past the end and the fatal text is caught
  // for comparison.
  EXPECT_EQ(testing::FatalText([&] { ReadConfiguration(host, texts, NameLines::kRequired); }),
            "Input past end of file");
  // The fresh form writes a zero count as 0000, where SaveStatistics writes it as a 0 between
  // spaces. The unnamed door still gets its four lines, the first of them empty.
  WriteFreshStatistics(host, board, kToday);
  EXPECT_EQ(*host.FileAt("QUORL.STA"),
            "One\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n0000\r\n"
            "Two\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n0000\r\n"
            "\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n0000\r\n");
}

// A statistics file is read a piece at a time when it is as quorl writes it,
// and by the text file rules otherwise: wherever the pieces end, the board
// is the same.
TEST(StatisticsTest, TheSameBoardWhereverTheReadsEnd) {
  using namespace std::string_literals;
  // Written just as SaveStatistics writes it, so a case that expects door1 back also checks that
  // odd line ends or number forms are brought to the usual form.
  const std::string door1 = "One\r\nAnn\r\n01-02-2026\r\n 5 \r\n";
  // What door 2 becomes when the input yields no record for it: defaults and a count of zero.
  const std::string fresh_door2 = "Two\r\nMIRROWEN SOFTWARE\r\n12-14-2026\r\n 0 \r\n";
  // Each case goes through load, defaults and save. A NUL is dropped and an LF inside a CR LF line
  // is kept, while a bare CR ends a line and 0x1A ends the file. The count 12345678 comes back
  // with seven significant digits, as 1.234568E+07.
  const struct {
    const char* what;
    std::string statistics;
    std::string saved;
  } cases[] = {
      {"plain", door1 + "Two\r\nBob\r\n01-03-2026\r\n0000\r\n",
       door1 + "Two\r\nBob\r\n01-03-2026\r\n 0 \r\n"},
      {"a NUL", "One\r\nA\0nn\r\n01-02-2026\r\n 5 \r\n"s, door1 + fresh_door2},
      {"a LF in a line", "One\r\nA\nnn\r\n01-02-2026\r\n 5 \r\n",
       "One\r\nA\nnn\r\n01-02-2026\r\n 5 \r\n" + fresh_door2},
      {"Unix lines", "One\nAnn\n01-02-2026\n5\n", door1 + fresh_door2},
      {"an end mark", door1 + "\x1ATwo\r\n", door1 + fresh_door2},
      {"eight digits", "One\r\nAnn\r\n01-02-2026\r\n12345678\r\n",
       "One\r\nAnn\r\n01-02-2026\r\n 1.234568E+07 \r\n" + fresh_door2},
      {"a bare CR", "One\rAnn\r\n01-02-2026\r\n5\r\n", door1 + fresh_door2},
      {"no last line end", "One\r\nAnn\r\n01-02-2026\r\n5", door1 + fresh_door2},
  };
  for (const auto& c : cases) {
    // One-byte pieces part every CR from its LF; SIZE_MAX lets a read take the whole file.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{5}, SIZE_MAX}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      // A new host for each piece size, because saving overwrites the statistics file that the
      // next round must read.
      MemoryHost host;
      host.readPiece = piece;
      host.AddFile("QUORL.CFG", "comment\r\nBBS\r\n2\r\nOne\r\nTwo\r\n");
      host.AddFile("QUORL.STA", c.statistics);
      TextStore texts;
      Board board = ReadConfiguration(host, texts, NameLines::kRequired);
      // Any fatal error comes back as text, so it fails this comparison under the case's trace.
      EXPECT_EQ(testing::FatalText([&] { LoadStatistics(host, texts, kToday, board); }),
                "(no error)");
      FillInDefaults(kToday, board);
      SaveStatistics(host, board);
      EXPECT_EQ(*host.FileAt("QUORL.STA"), c.saved);
    }
  }
}

}  // namespace
}  // namespace quorl
