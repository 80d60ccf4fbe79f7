/*
 * Checks the text forms that have to survive a kill: the pending record, the log's tail and a
 * queued use. Each form is written and read back, then damaged or cut to show that the reader
 * refuses it or finds exactly the lines still owed.
 */
#include "recorder/pending_record.h"

#include <gtest/gtest.h>

#include <string>

#include "host/memory_host.h"
#include "recorder/use_queue.h"

namespace quorl {
namespace {

TEST(PendingRecordTest, TextReadsBackAndACutRecordIsNone) {
  PendingRecord record;
  // The second count is in exponent form: counts are kept as text and must come back unchanged.
  record.counts = {{2, "17"}, {16383, "1.234568E+07"}};
  record.queuedFiles = {"QUORL.UAbC123"};
  record.heldLines = "1994-03-06T21:07:33+01:00,1,2,Two,Ann\r\n";
  record.logLines =
      "1994-03-07T21:07:33+01:00,1,2,\"Two, too\",Jane\r\n"
      "1994-03-07T21:08:33+01:00,,3,Three,\"A \"\"B\"\"\"\r\n";
  const std::string text = PendingText(record);
  const std::optional<PendingRecord> back = ParsePendingRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->counts, record.counts);
  EXPECT_EQ(back->queuedFiles, record.queuedFiles);
  EXPECT_EQ(back->heldLines, record.heldLines);
  EXPECT_EQ(back->logLines, record.logLines);
  // Every proper prefix has to be refused, since a kill may stop the write at any byte.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ParsePendingRecord(std::string_view(text).substr(0, cut))) << cut;
  }
  // A record with nothing in it is still whole, unlike an empty file.
  EXPECT_TRUE(ParsePendingRecord(PendingText({})));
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
  // The offset of -90 minutes is written as -01:30. The caller comes last, so the comma and quotes
  // in the name need no escaping.
  const QueuedUse use{{{2026, 12, 14}, 21, 7, 33, -90}, 3, 17, "Jane, \"JD\" Doe", ""};
  const std::string text = QueuedUseText(use);
  EXPECT_EQ(text, "2026-12-14T21:07:33-01:30,3,17,Jane, \"JD\" Doe\r\n");
  const std::optional<QueuedUse> back = ParseQueuedUse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(QueuedUseText(*back), text);
  EXPECT_FALSE(back->node == std::nullopt);
  const QueuedUse no_node{{{2026, 1, 2}, 0, 0, 0, 0}, std::nullopt, 1, "", ""};
  ASSERT_TRUE(ParseQueuedUse(QueuedUseText(no_node)));
  EXPECT_EQ(ParseQueuedUse(QueuedUseText(no_node))->node, std::nullopt);
  // In order: empty, no line end, a negative door, no time, and month 13.
  for (const char* bad :
       {"", "2026-12-14T21:07:33-01:30,3,17,Jane", "2026-12-14T21:07:33-01:30,3,-1,Jane\r\n",
        "x,3,17,Jane\r\n", "2026-13-14T21:07:33-01:30,3,17,Jane\r\n"}) {
    EXPECT_FALSE(ParseQueuedUse(bad)) << bad;
  }
}

}  // namespace
}  // namespace quorl
