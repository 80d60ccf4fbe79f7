// What quorl keeps for itself (the pending record QUORL.PEN and the queued
// files) is checked before it is believed: a record that is not one quorl
// wrote for this board is left as it is, told on one line, and changes
// nothing; no record removes a file outside the queue, invents a use or
// puts a byte in the log that the log's writer would not.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recorder/record_check.h"
#include "recorder/recorder_run.h"
#include "recorder/use_queue.h"
#include "tests/test_support.h"
#include "util/byte_sink.h"

namespace quorl::testing {
namespace {

constexpr char kSettings[] = "[history]\nfile = 'QUORL.LOG'\n";
constexpr char kHeader[] = "time,node,door,name,caller,seconds,status\r\n";
constexpr char kJane[] = "1994-03-07T21:07:33+01:00,1,2,Two,Jane Doe,,\r\n";
constexpr char kCy[] = "1994-03-07T21:07:33+01:00,1,1,One,Cy,,\r\n";

// A board where Jane Doe's use of door 2 is counted and logged.
void SetUpBoard(TempBoard& board) {
  board.SetUp({"One", "Two", "Three"}, "Jane Doe");
  board.Write("QUORL.STA", "");
  board.Write("quorl.toml", kSettings);
  TestHost first(board.dir());
  ASSERT_EQ(RecordDoorUse(first, "2"), RunOutcome::kRecorded);
  ASSERT_EQ(board.Read("QUORL.LOG"), std::string(kHeader) + kJane);
}

// A record in the pending record's own form, its checksum made to match.
std::string Sealed(const std::string& lines) {
  const std::string body = "QUORL PENDING 2\r\n" + lines + "END ";
  return body + RecordChecksum(body) + "\r\n";
}

// Lines of a record, each ended.
std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Cy's run by door 1; gives what it told the operator.
std::string RunCy(TempBoard& board, RunOutcome expected) {
  board.SetCaller("Cy");
  TestHost host(board.dir());
  StringSink report;
  EXPECT_EQ(RecordDoorUse(host, "1", report), expected);
  return report.bytes();
}

TEST(HostileRecordsTest, APendingRecordNotQuorlsChangesNothing) {
  const std::string use = "1994-03-07T21:08:33+01:00,1,2,Two,Mallory,,\r\n";
  const std::string older = "QUORL PENDING\r\n";
  const std::string mega(1 << 20, 'M');
  const struct {
    const char* what;
    std::string record;  // the bytes of QUORL.PEN; "/" for a directory
  } cases[] = {
      {"no D line", older + "F QUORL.LOG\r\nF QUORL.CFG\r\nEND\r\n"},
      {"D equal to QUORL.STA", older + "D 2 1\r\nF QUORL.LOG\r\nF ../victim.txt\r\nEND\r\n"},
      {"L lines inventing uses", older + "D 2 1\r\n" + Repeated("L " + use, 50) + "END\r\n"},
      {"K lines inventing uses", older + Repeated("K " + use, 20) + "END\r\n"},
      {"ESC and BEL", older + "L 1994-03-07T21:08:33+01:00,1,2,Two,\x1b[2J\a,,\r\nEND\r\n"},
      {"<script>", older + "L 1994-03-07T21:08:33+01:00,1,2,Two,<script>alert(1)</script>,,\r\n"
                           "END\r\n"},
      {"a 1 MB line", older + "L 1994-03-07T21:08:33+01:00,1,2,Two," + mega + ",,\r\nEND\r\n"},
      {"a directory", "/"},
      {"another file", "hello\r\n"},
      // In the record's own form, its checksum matching: the lines are checked.
      {"F QUORL.LOG, sealed", Sealed("F QUORL.LOG\r\n")},
      {"F QUORL.STA, sealed", Sealed("D 2 1\r\nF QUORL.STA\r\n")},
      {"F ../victim.txt, sealed", Sealed("F ../victim.txt\r\n")},
      {"F into the board by way of its parent, sealed", Sealed("F ../BOARD/QUORL.CFG\r\n")},
      {"D of no door, sealed", Sealed("D 99 1\r\n")},
      {"L of no door, sealed", Sealed("L 1994-03-07T21:08:33+01:00,1,99,Two,Ann,,\r\n")},
      {"L not a log line, sealed", Sealed("L not a line of the log\r\n")},
      {"L with an hour of -1, sealed", Sealed("L 1994-03-07T-1:08:33+01:00,1,2,Two,Ann,,\r\n")},
      {"K with ESC, sealed", Sealed("K 1994-03-07T21:08:33+01:00,1,2,Two,A\x1b[5mnn,,\r\n")},
      {"L with a 1 MB caller, sealed",
       Sealed("L 1994-03-07T21:08:33+01:00,1,2,Two," + mega + ",,\r\n")},
      {"L with a caller of 18, sealed",
       Sealed("L 1994-03-07T21:08:33+01:00,1,2,Two,ABCDEFGHIJKLMNOPQR,,\r\n")},
      {"a line of another kind, sealed", Sealed("X 1\r\n")},
      {"a byte changed",
       [] {
         std::string text = Sealed("D 2 1\r\nL 1994-03-07T21:08:33+01:00,1,2,Two,Ann,,\r\n");
         text[30] = '7';
         return text;
       }()},
      {"two records", Sealed("D 2 1\r\n") + Sealed("D 2 1\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempBoard board;
    SetUpBoard(board);
    const std::string name = std::filesystem::path(board.dir()).filename().string();
    std::string record = c.record;
    if (const size_t at = record.find("BOARD"); at != std::string::npos) {
      record.replace(at, 5, name);
    }
    // A use that waits in the queue meanwhile.
    board.SetCaller("Ann");
    TestHost held(board.dir());
    held.lockHeldElsewhere = true;
    ASSERT_EQ(RecordDoorUse(held, "3"), RunOutcome::kQueued);
    if (record == "/") {
      board.MakeDir("QUORL.PEN");
    } else {
      board.Write("QUORL.PEN", record);
    }
    const std::string statistics = board.Read("QUORL.STA");

    const std::string told = RunCy(board, RunOutcome::kIncomplete);
    // One line naming the record, why, and what to do.
    EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
    EXPECT_EQ(told.rfind("quorl: 'QUORL.PEN': ", 0), 0u) << told;
    EXPECT_NE(told.find("remove it"), std::string::npos) << told;
    // Cy's use is counted and logged; nothing of the record is.
    EXPECT_EQ(board.Read("QUORL.LOG"), std::string(kHeader) + kJane + kCy);
    const std::vector<std::string> records = Records(board.Read("QUORL.STA"));
    EXPECT_EQ(records.at(0), "One|Cy|03-07-1994| 1 |");
    EXPECT_EQ(records.at(1), Records(statistics).at(1));
    EXPECT_EQ(records.at(2), Records(statistics).at(2));
    // The record and every file it names stay; so does the queued use.
    if (record == "/") {
      EXPECT_TRUE(std::filesystem::is_directory(board.Path("QUORL.PEN")));
    } else {
      EXPECT_EQ(board.Read("QUORL.PEN"), record);
    }
    EXPECT_TRUE(Exists(board.Path("QUORL.CFG")));
    EXPECT_TRUE(Exists(board.Path("QUORL.STA")));
    size_t queued = 0;
    for (const std::string& file : FileNames(board.dir())) queued += file.starts_with("QUORL.U");
    EXPECT_EQ(queued, 1u);

    // Once the operator has removed it, the queued use is counted, once.
    std::filesystem::remove_all(board.Path("QUORL.PEN"));
    EXPECT_EQ(RunCy(board, RunOutcome::kRecorded), "");
    EXPECT_EQ(Records(board.Read("QUORL.STA")).at(2), "Three|Ann|03-07-1994| 1 |");
    EXPECT_FALSE(Exists(board.Path("QUORL.PEN")));
  }
}

TEST(HostileRecordsTest, AQueuedFileNotQuorlsIsLeftAndTold) {
  const std::string caller_40000(40000, 'A');
  const struct {
    const char* what;
    std::string name, text;  // text "/" for a directory
    const char* stored;      // the last user of door 3 when it is counted, or nullptr
  } cases[] = {
      // An older quorl's form is counted; its caller cut to 17 and made safe.
      {"an older quorl's use", "QUORL.UABC123", "1994-03-07T20:00:00+01:00,1,3,Ann\r\n", "Ann"},
      {"a caller of 40,000", "QUORL.UABC123",
       "1994-03-07T20:00:00+01:00,1,3," + caller_40000 + "\r\n", "AAAAAAAAAAAAAAAAA"},
      {"ESC and BEL in a caller", "QUORL.UABC123", "1994-03-07T20:00:00+01:00,1,3,\x1b[2J\a\r\n",
       "?[2J?"},
      {"door 99", "QUORL.UABC123", "1994-03-07T20:00:00+01:00,1,99,Ann\r\n", nullptr},
      {"door 0", "QUORL.UABC123", "1994-03-07T20:00:00+01:00,1,0,Ann\r\n", nullptr},
      {"hour -1", "QUORL.UABC123", "1994-03-07T-1:00:00+01:00,1,3,Ann\r\n", nullptr},
      {"31 February", "QUORL.UABC123", "1994-02-31T20:00:00+01:00,1,3,Ann\r\n", nullptr},
      {"no line end", "QUORL.UABC123", "1994-03-07T20:00:00+01:00,1,3,Ann", nullptr},
      {"two lines", "QUORL.UABC123",
       "1994-03-07T20:00:00+01:00,1,3,Ann\r\n1994-03-07T20:00:00+01:00,1,3,Bob\r\n", nullptr},
      {"the checksum changed", "QUORL.UABC123",
       "QUORL QUEUED,U,1994-03-07T20:00:00+01:00,1,3,,,Ann,0123456789abcdef\r\n", nullptr},
      {"a session of no door", "QUORL.UABC123",
       "QUORL QUEUED,S,1994-03-07T20:00:00+01:00,1,99,5,0,Ann,0123456789abcdef\r\n", nullptr},
      {"larger than any entry", "QUORL.UABC123", std::string(kMaxQueuedFile + 1, 'x'), nullptr},
      {"a directory", "QUORL.UABC123", "/", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempBoard board;
    SetUpBoard(board);
    if (c.text == "/") {
      board.MakeDir(c.name);
    } else {
      board.Write(c.name, c.text);
    }
    board.Write("QUORL.QUE", "");
    const std::string told =
        RunCy(board, c.stored ? RunOutcome::kRecorded : RunOutcome::kIncomplete);
    const std::vector<std::string> records = Records(board.Read("QUORL.STA"));
    EXPECT_EQ(records.at(0), "One|Cy|03-07-1994| 1 |");
    if (c.stored) {
      EXPECT_EQ(told, "");
      EXPECT_EQ(records.at(2), "Three|" + std::string(c.stored) + "|03-07-1994| 1 |");
      EXPECT_FALSE(Exists(board.Path(c.name)));
      // The log holds the name as stored.
      EXPECT_NE(board.Read("QUORL.LOG").find(",3,Three,"), std::string::npos);
      EXPECT_EQ(board.Read("QUORL.LOG").find('\x1b'), std::string::npos);
    } else {
      EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
      EXPECT_EQ(told.rfind("quorl: '" + c.name + "': not an entry quorl queued: ", 0), 0u) << told;
      EXPECT_EQ(records.at(2).rfind("Three|", 0), 0u);
      EXPECT_EQ(records.at(2).substr(records.at(2).size() - 4), " 0 |");
      EXPECT_TRUE(Exists(board.Path(c.name)));
      if (c.text != "/") {
        EXPECT_EQ(board.Read(c.name), c.text);
      }
      EXPECT_EQ(board.Read("QUORL.LOG"), std::string(kHeader) + kJane + kCy);
    }
    // Every door list row stays within its columns.
    for (const std::string& record : records) EXPECT_LT(record.size(), 60u) << record;
  }
}

}  // namespace
}  // namespace quorl::testing
