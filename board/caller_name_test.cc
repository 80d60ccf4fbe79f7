#include "board/caller_name.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "host/memory_host.h"
#include "testing/fatal_text.h"

namespace quorl {
namespace {

TEST(CallerNameTest, ShownCallerNames) {
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"Maria Gonzales", "Maria Gonzales"},
      {"Exactly17Letters!", "Exactly17Letters!"},
      {"Eighteen letters!!", "Eighteen letters!"},
      {"Trailing blanks           ", "Trailing blanks  "},
      {"J\xFCrgen M\x81ller", "J\xFCrgen M\x81ller"},  // code page 437 letters stay
      // Display codes and terminal controls of a caller's making are defused.
      {"@CLS@Boo", "?CLS?Boo"},
      {"Evil\x1B[2J\x07\x7F", "Evil?[2J??"},
      {"Tab\tName", "Tab?Name"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownCallerName(c.line), c.shown) << c.line;
}

// Stored last users are shown as callers' names are, at their own length:
// the board tells which need it when they are set.
TEST(CallerNameTest, ShownLastUsers) {
  const struct {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"Jane Doe", "Jane Doe"},
      {"@0C@Red", "?0C?Red"},
      {"A name longer than seventeen\x1B", "A name longer than seventeen?"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Board board;
    board.doors.resize(2);
    board.SetLastUser(1, board.Keep(c.stored));
    std::string scratch;
    const std::string_view shown = board.LastUserHasUnsafeBytes(1)
                                       ? ReplacedCopy(board.LastUser(1), scratch)
                                       : board.LastUser(1);
    EXPECT_EQ(shown, c.shown) << c.stored;
    EXPECT_EQ(board.LastUserHasUnsafeBytes(1), c.stored != c.shown) << c.stored;
  }
}

// The caller's name is the drop file's 10th line, wherever the file is.
TEST(CallerNameTest, TheTenthLineOfTheDropFile) {
  MemoryHost host;
  std::string drop;
  for (int line = 1; line <= 12; ++line) drop += "line " + std::to_string(line) + "\r\n";
  host.AddFile("BBS/WCWORK/NODE1/DOOR.SYS", drop);
  host.AddFile("/elsewhere/door.sys",
               "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nOther Caller\r\n");
  EXPECT_EQ(ReadCaller(host, "BBS", {"", DropFilePath(1)}).name, "line 10");
  EXPECT_EQ(ReadCaller(host, "BBS", {"/elsewhere/door.sys", ""}).name, "Other Caller");
  host.AddFile("BBS/WCWORK/NODE2/DOOR.SYS", "only\r\nnine\r\n");
  EXPECT_EQ(testing::FatalText([&] {
              ReadCaller(host, "BBS", {"", DropFilePath(2)});
            }),
            "Input past end of file");
}

// A drop file is read only as far as its name line, however large it is.
TEST(CallerNameTest, TheDropFileIsReadOnlyToTheNameLine) {
  MemoryHost host;
  std::string drop;
  for (int line = 1; line <= 10; ++line) drop += "line " + std::to_string(line) + "\r\n";
  host.AddFile("/door.sys", drop + std::string(8 << 20, 'x'));
  EXPECT_EQ(ReadCaller(host, "BBS", {"/door.sys", ""}).name, "line 10");
  EXPECT_LE(host.bytesRead, size_t{64 << 10});
  // A name line that never ends within what ten lines can hold is too long.
  host.AddFile("/endless.sys", std::string(1 << 20, 'x'));
  host.bytesRead = 0;
  EXPECT_EQ(testing::FatalText([&] {
              ReadCaller(host, "BBS", {"/endless.sys", ""});
            }),
            "Illegal function call");
  EXPECT_LT(host.bytesRead, size_t{400 << 10});
}

}  // namespace
}  // namespace quorl
