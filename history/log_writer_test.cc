#include "history/log_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "host/memory_host.h"
#include "tests/fatal_text.h"

namespace quorl {
namespace {

const LocalTime kTime{{2026, 12, 14}, 21, 7, 33, 60};

TEST(LogWriterTest, TimeText) {
  const struct {
    LocalTime time;
    const char* text;
  } cases[] = {
      {kTime, "2026-12-14T21:07:33+01:00"},
      {{{1994, 3, 7}, 0, 0, 0, 0}, "1994-03-07T00:00:00+00:00"},
      {{{2027, 1, 1}, 23, 59, 59, -210}, "2027-01-01T23:59:59-03:30"},
      {{{2027, 6, 30}, 9, 5, 0, 345}, "2027-06-30T09:05:00+05:45"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogTimeText(c.time), c.text);
}

TEST(LogWriterTest, Lines) {
  const struct {
    std::optional<int> node;
    int door;
    std::string name, caller;
    std::string line;
  } cases[] = {
      {2, 7, "Legend of the Red Dragon", "Jane Doe",
       "2026-12-14T21:07:33+01:00,2,7,Legend of the Red Dragon,Jane Doe\r\n"},
      {std::nullopt, 1, "One", "Jane", "2026-12-14T21:07:33+01:00,,1,One,Jane\r\n"},
      // RFC 4180 quoting: commas and quotes; blanks stay as they are.
      {1, 12, "Trade Wars, 2002", "Say \"Hi\"",
       "2026-12-14T21:07:33+01:00,1,12,\"Trade Wars, 2002\",\"Say \"\"Hi\"\"\"\r\n"},
      {1, 3, " Pad ", "Trailing blanks  ",
       "2026-12-14T21:07:33+01:00,1,3, Pad ,Trailing blanks  \r\n"},
      // Code page 437 becomes UTF-8; control bytes are their pictures, so no
      // line end reaches the log from a name.
      {1, 4, "J\x81rgen's \xCD\xCD", "M\x81ller\r\n",
       "2026-12-14T21:07:33+01:00,1,4,J\xC3\xBCrgen's \xE2\x95\x90\xE2\x95\x90,M\xC3\xBCller"
       "\xE2\x99\xAA\xE2\x97\x99\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogLine({kTime, c.node, c.door, c.name, c.caller}), c.line) << c.name;
  }
}

const std::string kHeader(kLogHeaderLine);
const std::string kLine = "2026-12-14T21:07:33+01:00,1,2,Two,Jane,,\r\n";
const LoggedUse kUse{kTime, 1, 2, "Two", "Jane"};

TEST(LogWriterTest, CreatedWithItsHeaderThenAppended) {
  MemoryHost host;
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_EQ(host.FileAt("QUORL.LOG"), kHeader + kLine);
  AppendToLog(host, "/board/QUORL.LOG", kUse);
  EXPECT_EQ(host.FileAt("QUORL.LOG"), kHeader + kLine + kLine);
}

// A last line without its line end is cut off before the next line; a
// header cut short is written again.
TEST(LogWriterTest, ATornLastLineIsCutOff) {
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {kHeader + kLine + "2026-12-14T2", kHeader + kLine + kLine},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,Jane,,\r", kHeader + kLine + kLine},
      {kHeader + "2026-12-14T21:07:33+01:00,1,2,\"Two\nlines\",Jane",
       kHeader + "2026-12-14T21:07:33+01:00,1,2,\"Two\n" + kLine},
      {"time,node,do", kHeader + kLine},
      {"", kHeader + kLine},
      {kHeader + "a line ended by LF alone\n", kHeader + "a line ended by LF alone\n" + kLine},
      {kHeader + std::string(10000, 'x'), kHeader + kLine},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    host.AddFile("logs/QUORL.LOG", c.before);
    AppendToLog(host, "logs/QUORL.LOG", kUse);
    EXPECT_EQ(host.FileAt("logs/QUORL.LOG"), c.after) << c.before;
  }
}

// A session's end repeats its use and adds the seconds and the status; a log
// begun with five columns keeps them and gets no session ends.
TEST(LogWriterTest, SessionEndsGoToSevenColumnLogsOnly) {
  EXPECT_EQ(SessionEndLine(kUse, {754, 0}), "2026-12-14T21:07:33+01:00,1,2,Two,Jane,754,0\r\n");
  EXPECT_EQ(SessionEndLine({kTime, std::nullopt, 1, "A,B", "C"}, {0, 131}),
            "2026-12-14T21:07:33+01:00,,1,\"A,B\",C,0,131\r\n");

  MemoryHost host;
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_TRUE(AppendSessionToLog(host, "QUORL.LOG", kUse, {12, 3}));
  EXPECT_EQ(host.FileAt("QUORL.LOG"),
            kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,Jane,12,3\r\n");

  const std::string old =
      "time,node,door,name,caller\r\n2026-12-13T10:00:00+01:00,1,2,Two,Jane\r\n";
  host.AddFile("OLD.LOG", old);
  AppendToLog(host, "OLD.LOG", kUse);
  EXPECT_FALSE(AppendSessionToLog(host, "OLD.LOG", kUse, {12, 3}));
  EXPECT_EQ(host.FileAt("OLD.LOG"), old + "2026-12-14T21:07:33+01:00,1,2,Two,Jane\r\n");
}

// Only the log's tail is read (and its first line, for its columns), however
// long the log is.
TEST(LogWriterTest, OnlyTheTailIsRead) {
  MemoryHost host;
  std::string log = kHeader;
  while (log.size() < (1 << 20)) log += kLine;
  host.AddFile("QUORL.LOG", log);
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_LE(host.bytesRead, size_t{4096} + kHeader.size());
  host.AddFile("QUORL.LOG", log + std::string(10000, 'x'));
  host.bytesRead = 0;
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_EQ(host.FileAt("QUORL.LOG"), log + kLine);
  EXPECT_LE(host.bytesRead, size_t{16384} + kHeader.size());
}

TEST(LogWriterTest, FailuresNameTheFile) {
  MemoryHost host;
  host.AddDirectory("QUORL.LOG");
  EXPECT_EQ(testing::FatalText([&] { AppendToLog(host, "QUORL.LOG", kUse); }),
            "Path/File access error");
  EXPECT_EQ(testing::FatalText([&] { AppendToLog(host, "nowhere/QUORL.LOG", kUse); }),
            "Path not found");
  EXPECT_EQ(testing::FatalDetail([&] {
              AppendToLog(host, "nowhere/QUORL.LOG", kUse);
            }).rfind("'nowhere/QUORL.LOG': ", 0),
            0u);
  host.failWrite = 1;
  host.fault = ENOSPC;
  EXPECT_EQ(testing::FatalText([&] { AppendToLog(host, "full.log", kUse); }), "Disk full");
}

}  // namespace
}  // namespace quorl
