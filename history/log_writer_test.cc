#include "history/log_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "history/log_entry.h"
#include "host/memory_host.h"
#include "testing/fatal_text.h"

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
const std::string kFiveLine = "2026-12-14T21:07:33+01:00,1,2,Two,Jane\r\n";
const LoggedUse kUse{kTime, 1, 2, "Two", "Jane"};

TEST(LogWriterTest, CreatedWithItsHeaderThenAppended) {
  MemoryHost host;
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_EQ(host.FileAt("QUORL.LOG"), kHeader + kLine);
  AppendToLog(host, "/board/QUORL.LOG", kUse);
  EXPECT_EQ(host.FileAt("QUORL.LOG"), kHeader + kLine + kLine);
}

// The log's repair, by the bytes before and after an append: only a line cut
// short is cut; a whole entry without its line end is completed; a file that
// is not a log as quorl writes it is left as it is and the use refused.
TEST(LogWriterTest, RepairCutsOnlyWhatIsTorn) {
  const std::string kEntry = "2026-12-14T21:07:33+01:00,1,2,Two,Jane";
  std::string cr_log = kHeader;
  for (int i = 0; i < 100; ++i) cr_log += kEntry + "\r";
  const struct {
    std::string before;
    std::string after;  // empty: left as it was, the use refused
    std::string why;    // for a refusal, in its detail
  } cases[] = {
      // Nothing to repair.
      {"", kHeader + kLine, ""},
      {kHeader, kHeader + kLine, ""},
      {kHeader + kLine, kHeader + kLine + kLine, ""},
      {kHeader + "a line ended by LF alone\n", kHeader + "a line ended by LF alone\n" + kLine, ""},
      // A log begun with five columns keeps them.
      {"time,node,door,name,caller\n", "time,node,door,name,caller\n" + kFiveLine, ""},
      // A line cut short, anywhere in it: cut off.
      {kHeader + kLine + "2026-12-14T2", kHeader + kLine + kLine, ""},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,", kHeader + kLine + kLine, ""},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Tw", kHeader + kLine + kLine, ""},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,\"Trade, W", kHeader + kLine + kLine, ""},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,\"Say \"\"Hi", kHeader + kLine + kLine,
       ""},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,J\xC3\xBCrgen,M\xC3",
       kHeader + kLine + kLine, ""},  // a character cut in two
      // A session's end cut short, or ended by its CR alone.
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,Jane,75", kHeader + kLine + kLine, ""},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,Jane,,\r",
       kHeader + kLine + kLine + kLine, ""},
      // A header cut short: the log starts afresh.
      {"time,node,do", kHeader + kLine, ""},
      {"time,node,door,name,caller\r", kHeader + kLine, ""},
      // A whole entry without its line end, or with its CR alone: completed.
      {kHeader + kEntry, kHeader + kEntry + "\r\n" + kLine, ""},
      {kHeader + kLine + kEntry + "\r", kHeader + kLine + kEntry + "\r\n" + kLine, ""},
      {kHeader + "2026-12-14T21:07:33Z,,2,\"Two, \"\"2\"\"\",J\xC3\xBCrgen",
       kHeader + "2026-12-14T21:07:33Z,,2,\"Two, \"\"2\"\"\",J\xC3\xBCrgen\r\n" + kLine, ""},
      // Not a log as quorl writes it: left alone.
      {cr_log, "", "its lines end in CR alone"},
      {kEntry + "\r\n", "", "its first line is not the header"},
      {"\xEF\xBB\xBF" + kHeader + kLine, "", "its first line is not the header"},
      {"PK\x03\x04\x14\x00\x00\x00\x08\x00", "", "its first line is not the header"},
      {kHeader + kLine + std::string("\x00\x00\x00\x00", 4), "", "bytes that are not text"},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,Ja" + std::string(8, '\0'), "",
       "bytes that are not text"},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,J\xFF", "", "bytes that are not text"},
      {kHeader + std::string(10000, 'x'), "", "is not an entry"},
      {kHeader + kLine + "a note\r", "", "is not an entry"},
      {kHeader + kLine + "2026-12-14T21:07:33+01:00,1,2,Two,Jane,Doe", "", "is not an entry"},
      {kHeader + std::string(kMaxLogRecord + 1, 'x'), "", "longer than any line"},
      {kHeader + std::string(kLogTailRead, 'x'), "", "no line end in its last 64 KB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.substr(0, 120));
    MemoryHost host;
    host.AddFile("logs/QUORL.LOG", c.before);
    const std::optional<FatalError> refused =
        testing::CaughtFatal([&] { AppendToLog(host, "logs/QUORL.LOG", kUse); });
    if (c.after.empty()) {
      ASSERT_TRUE(refused);
      EXPECT_TRUE(IsLogRefusal(*refused));
      EXPECT_EQ(host.FileAt("logs/QUORL.LOG"), c.before);
      EXPECT_STREQ(refused->text(), "Path/File access error");
      EXPECT_NE(refused->detail().find(c.why), std::string::npos) << refused->detail();
      EXPECT_EQ(
          refused->detail().rfind("'logs/QUORL.LOG': not a history log as quorl writes it (", 0),
          0u)
          << refused->detail();
    } else {
      EXPECT_FALSE(refused) << refused->detail();
      EXPECT_EQ(host.FileAt("logs/QUORL.LOG"), c.after);
    }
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

// Only the log's head and its last line are read, however long the log is,
// and never more than kLogTailRead of its end.
TEST(LogWriterTest, OnlyTheTailIsRead) {
  MemoryHost host;
  std::string log = kHeader;
  while (log.size() < (1 << 20)) log += kLine;
  host.AddFile("QUORL.LOG", log);
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_LE(host.bytesRead, size_t{4096 + 128});
  host.AddFile("QUORL.LOG", log + "2026-12-14T21:07:33+01:00,1,2,T");
  host.bytesRead = 0;
  AppendToLog(host, "QUORL.LOG", kUse);
  EXPECT_EQ(host.FileAt("QUORL.LOG"), log + kLine);
  EXPECT_LE(host.bytesRead, size_t{8192 + 128});
}

// The head a run read once is handed on to the append, which reads only the
// log's end; a log whose size is no longer the one its head was read at is
// read again from its start, so a file put in its place is never taken for
// the log that was not there.
TEST(LogWriterTest, TheHeadReadOnceIsBelievedWhileTheSizeHolds) {
  MemoryHost host;
  std::string log = kHeader;
  while (log.size() < 8192) log += kLine;
  host.AddFile("QUORL.LOG", log);
  const LogHead head = ReadLogHead(host, "QUORL.LOG");
  EXPECT_EQ(head.kind, LogHead::Kind::kSevenColumns);
  host.bytesRead = 0;
  AppendLinesToLog(host, "QUORL.LOG", kLine, head);
  EXPECT_EQ(host.bytesRead, size_t{4096});  // the end's one piece, no head
  EXPECT_EQ(host.FileAt("QUORL.LOG"), log + kLine);

  const LogHead none = ReadLogHead(host, "NEW.LOG");
  EXPECT_EQ(none.kind, LogHead::Kind::kCut);
  EXPECT_TRUE(none.SevenColumns());
  const std::string zip = "PK\x03\x04\x14\x00\x00\x00\x08\x00";
  host.AddFile("NEW.LOG", zip);
  const std::optional<FatalError> refused =
      testing::CaughtFatal([&] { AppendLinesToLog(host, "NEW.LOG", kLine, none); });
  ASSERT_TRUE(refused && IsLogRefusal(*refused));
  EXPECT_EQ(host.FileAt("NEW.LOG"), zip);

  host.AddFile("OLD.LOG", "time,node,door,name,caller\r\n");
  EXPECT_FALSE(ReadLogHead(host, "OLD.LOG").SevenColumns());
}

// A log of 2 GB without a LF (a fake file: its bytes are made as they are
// read) is refused after reading its head and 64 KB of its end.
TEST(LogWriterTest, AHugeLogWithoutLineEndsIsReadOnlyAtItsEnds) {
  struct HugeFile : AppendableFile {
    std::uint64_t size = std::uint64_t{2} << 30;
    size_t* read;
    explicit HugeFile(size_t* bytes_read) : read(bytes_read) {}
    int Size(std::uint64_t* s) override {
      *s = size;
      return 0;
    }
    int ReadAt(std::uint64_t offset, char* buffer, size_t length, size_t* count) override {
      const std::string_view header = kLogHeaderLine;
      *count = static_cast<size_t>(std::min<std::uint64_t>(length, size - offset));
      for (size_t i = 0; i < *count; ++i) {
        buffer[i] = offset + i < header.size() ? header[offset + i] : 'x';
      }
      *read += *count;
      return 0;
    }
    int Truncate(std::uint64_t) override {
      ADD_FAILURE() << "cut";
      return 0;
    }
    int Append(std::string_view) override {
      ADD_FAILURE() << "appended";
      return 0;
    }
    int Sync() override { return 0; }
    int Close() override { return 0; }
  };
  struct HugeLogHost : MemoryHost {
    int OpenToAppend(const std::string&, std::unique_ptr<AppendableFile>* file,
                     bool* created) override {
      *file = std::make_unique<HugeFile>(&bytesRead);
      *created = false;
      return 0;
    }
  } host;
  const std::optional<FatalError> refused =
      testing::CaughtFatal([&] { AppendToLog(host, "QUORL.LOG", kUse); });
  ASSERT_TRUE(refused && IsLogRefusal(*refused));
  EXPECT_NE(refused->detail().find("no line end in its last 64 KB"), std::string::npos);
  EXPECT_LE(host.bytesRead, kLogTailRead + kLogHeaderLine.size());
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
