#include "recorder/pending_record.h"

#include <gtest/gtest.h>

#include <string>

#include "board/door_table.h"
#include "history/log_text.h"
#include "host/memory_host.h"
#include "recorder/use_queue.h"

namespace quorl {
namespace {

// A board of `doors` doors, door 2 named "Two" and door 3 "Three".
Board BoardOf(int doors) {
  Board board;
  board.doorCount = static_cast<Number>(doors);
  board.doors = NewDoorTable(doors);
  board.namedDoors = doors;
  board.doors[2].name = "Two";
  board.doors[3].name = "Three";
  return board;
}

TEST(PendingRecordTest, TextReadsBackAndACutRecordIsNone) {
  PendingRecord record;
  record.counts = {{2, "17"}, {16383, "1.234568E+07"}};
  record.queuedFiles = {"QUORL.UAbC123"};
  record.heldLines = "1994-03-06T21:07:33+01:00,1,2,Two,Ann\r\n";
  record.logLines =
      "1994-03-07T21:07:33+01:00,1,2,\"Two, too\",Jane\r\n"
      "1994-03-07T21:07:34+01:00,1,3,Three," + LogText("Caf\x82 \xdb") + ",754,0\r\n"
      "1994-03-07T21:08:33+01:00,,3,Three,\"A \"\"B\"\"\"\r\n";
  const std::string text = PendingText(record);
  const Board board = BoardOf(16383);
  const std::optional<PendingRecord> back = ParsePendingRecord(text, board);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->counts, record.counts);
  EXPECT_EQ(back->queuedFiles, record.queuedFiles);
  EXPECT_EQ(back->heldLines, record.heldLines);
  EXPECT_EQ(back->logLines, record.logLines);
  for (size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ParsePendingRecord(std::string_view(text).substr(0, cut), board)) << cut;
  }
  EXPECT_TRUE(ParsePendingRecord(PendingText({}), board));
  // A byte changed anywhere is no record.
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x20;
    EXPECT_FALSE(ParsePendingRecord(changed, board)) << at;
  }
}

TEST(PendingRecordTest, LinesMissingFromLog) {
  const std::string head = "time,node,door,name,caller\r\n";
  const std::string a = "1994-03-07T21:07:33+01:00,1,2,Two,Ann\r\n";
  const std::string b = "1994-03-07T21:08:33+01:00,1,2,Two,Bob\r\n";
  const std::string lines = a + b;
  // With both lines owed, a log ending in the first and 20 bytes of the second still lacks the
  // whole second line. A log ending in the second alone lacks both, because matching starts from
  // the first.
  const struct {
    std::optional<std::string> log;
    std::string missing;
  } cases[] = {
      {std::nullopt, lines},
      {"", lines},
      {head, lines},
      {head + a, b},
      {head + a + b, ""},
      {head + a + b.substr(0, 20), b},  // the append cut short after a line
      {head + a.substr(0, 10), lines},
      {head + b, lines},  // another line than the first
      {head + a + a, b},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    if (c.log) host.AddFile("QUORL.LOG", *c.log);
    // Small pieces exercise the loop that joins short reads.
    for (size_t piece : {size_t{3}, SIZE_MAX}) {
      host.readPiece = piece;
      EXPECT_EQ(LinesMissingFromLog(host, "QUORL.LOG", lines), c.missing) << c.log.value_or("none");
    }
  }
}

TEST(UseQueueTest, QueuedUseTextReadsBack) {
  const Board board = BoardOf(17);
  const QueuedUse use{{{2026, 12, 14}, 21, 7, 33, -90}, 3, 17, "Jane, \"JD\" Doe", {}, ""};
  const std::string text = QueuedUseText(use);
  EXPECT_EQ(text.substr(0, text.size() - 18),
            "QUORL QUEUED,U,2026-12-14T21:07:33-01:30,3,17,,,Jane, \"JD\" Doe,");
  const std::optional<QueuedUse> back = ParseQueuedUse(text, board);
  ASSERT_TRUE(back);
  EXPECT_EQ(QueuedUseText(*back), text);
  EXPECT_FALSE(back->node == std::nullopt);
  EXPECT_FALSE(back->end);
  const QueuedUse no_node{{{2026, 1, 2}, 0, 0, 0, 0}, std::nullopt, 1, "", {}, ""};
  ASSERT_TRUE(ParseQueuedUse(QueuedUseText(no_node), board));
  EXPECT_EQ(ParseQueuedUse(QueuedUseText(no_node), board)->node, std::nullopt);
  // A session's end.
  const QueuedUse session{use.time, 3, 2, "Ann", SessionEnd{754, 137}, ""};
  const std::optional<QueuedUse> ended = ParseQueuedUse(QueuedUseText(session), board);
  ASSERT_TRUE(ended && ended->end);
  EXPECT_EQ(ended->end->seconds, 754);
  EXPECT_EQ(ended->end->status, 137);
  EXPECT_EQ(QueuedUseText(*ended), QueuedUseText(session));
  // An older quorl's form is read as a use.
  const std::optional<QueuedUse> older =
      ParseQueuedUse("2026-12-14T21:07:33-01:30,3,17,Jane, \"JD\" Doe\r\n", board);
  ASSERT_TRUE(older);
  EXPECT_EQ(older->caller, "Jane, \"JD\" Doe");
  EXPECT_EQ(older->door, 17);
  std::string changed = text;
  changed[30] = '9';  // the checksum no longer matches
  for (const std::string& bad : std::initializer_list<std::string>{
           "", "2026-12-14T21:07:33-01:30,3,17,Jane", "2026-12-14T21:07:33-01:30,3,-1,Jane\r\n",
           "x,3,17,Jane\r\n", "2026-13-14T21:07:33-01:30,3,17,Jane\r\n",
           // the log's own rule: no hour -1, no 31 February
           "2026-12-14T-1:07:33-01:30,3,17,Jane\r\n", "2026-02-31T21:07:33-01:30,3,17,Jane\r\n",
           // a door the board does not have
           "2026-12-14T21:07:33-01:30,3,18,Jane\r\n", "2026-12-14T21:07:33-01:30,3,0,Jane\r\n",
           changed, text.substr(0, text.size() - 1), text + text,
           std::string(kMaxQueuedFile, 'x') + "\r\n"}) {
    std::string refusal;
    EXPECT_FALSE(ParseQueuedUse(bad, board, &refusal)) << bad;
    EXPECT_FALSE(refusal.empty()) << bad;
  }
}

}  // namespace
}  // namespace quorl
