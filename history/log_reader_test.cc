#include "history/log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory_host.h"

namespace quorl {
namespace {

const std::string kHeader = "time,node,door,name,caller\r\n";

// Each entry as "time|node|door|name|caller", and "|seconds|status" for a
// session's end.
std::string EntryText(const LogEntry& entry) {
  return std::string(entry.time) + "|" + (entry.node ? std::to_string(*entry.node) : "") + "|" +
         std::to_string(entry.door) + "|" + std::string(entry.name) + "|" +
         std::string(entry.caller) +
         (entry.IsSessionEnd()
              ? "|" + std::to_string(*entry.seconds) + "|" + std::to_string(entry.status)
              : "");
}

struct Read {
  std::vector<std::string> entries;
  long skipped = 0;
};

Read Forward(MemoryHost& host) {
  Read read;
  LogReader log(host, "QUORL.LOG");
  LogEntry entry;
  while (log.Next(&entry)) read.entries.push_back(EntryText(entry));
  read.skipped = log.skipped();
  return read;
}

// Backward, in file order again.
Read Backward(MemoryHost& host) {
  Read read;
  BackwardLogReader log(host, "QUORL.LOG");
  LogEntry entry;
  while (log.Previous(&entry)) read.entries.insert(read.entries.begin(), EntryText(entry));
  read.skipped = log.skipped();
  return read;
}

TEST(LogReaderTest, ReadsEntriesAndSkipsWhatItCannotRead) {
  struct Case {
    std::string line;   // without its line end
    std::string entry;  // empty: skipped
    long skipped = 0;   // with an empty entry: 1 unless said
  } cases[] = {
      {"2026-12-14T21:07:33+01:00,2,7,Legend,JANE DOE",
       "2026-12-14T21:07:33+01:00|2|7|Legend|JANE DOE"},
      {"2026-12-14T21:07:33-05:30,,12,\"Trade Wars, 2002\",\"Bob \"\"B\"\" Smith\"",
       "2026-12-14T21:07:33-05:30||12|Trade Wars, 2002|Bob \"B\" Smith"},
      {"2026-12-14T21:07:33+01:00,1,3,,", "2026-12-14T21:07:33+01:00|1|3||"},
      {"2026-12-14T21:07:33+01:00,1,3,\"CR\rinside\",X",
       "2026-12-14T21:07:33+01:00|1|3|CR\rinside|X"},
      {"2026-12-14T21:07:33+01:00,1,3,Name", ""},         // four fields
      {"2026-12-14T21:07:33+01:00,1,3,Name,X,Y", ""},     // six
      {"2026-12-14 21:07:33+01:00,1,3,Name,X", ""},       // not a time
      {"2026-02-30T21:07:33+01:00,1,3,Name,X", ""},       // no such day
      {"2026-12-14T24:00:00+01:00,1,3,Name,X", ""},       // no such hour
      {"2026-12-14T21:07:33+01:00,1,seven,Name,X", ""},   // door not a number
      {"2026-12-14T21:07:33+01:00,1,-3,Name,X", ""},      // nor this
      {"2026-12-14T21:07:33+01:00,one,3,Name,X", ""},     // node not a number
      {"2026-12-14T21:07:33+01:00,1,3,\"Name\"x,X", ""},  // text after a quote
      {"2026-12-14T21:07:33+01:00,1,3,Na\"me,X", ""},     // a quote in a bare field
      {"", ""},                                           // an empty line
      // An odd number of quotes: the line alone, never joined to the next.
      {"2026-12-14T21:07:33+01:00,1,3,\"Name,X", ""},
      {"2026-12-14T21:07:33+01:00,1,3,Name,\"X", ""},
      {"\"", ""},
      // A quoted line end is no part of quorl's lines: each line is read alone.
      {"2026-12-14T21:07:33Z,1,3,\"Two\nlines\",X", "", 2},
      {"2026-12-14T21:07:33+01:00,1,3,\"CR\r\nLF\",X", "", 2},
      {"2026-12-14T21:07:33+01:00,1,3,\"Open\n2026-12-14T21:07:33+01:00,1,3,Name,X",
       "2026-12-14T21:07:33+01:00|1|3|Name|X", 1},
      {std::string(kMaxLogRecord + 1, 'x'), ""},  // too long, even within a block
      // Seven fields: a use, or a session's end with its seconds and status.
      {"2026-12-14T21:07:33+01:00,2,7,Legend,JANE DOE,,",
       "2026-12-14T21:07:33+01:00|2|7|Legend|JANE DOE"},
      {"2026-12-14T21:07:33+01:00,2,7,Legend,JANE DOE,754,3",
       "2026-12-14T21:07:33+01:00|2|7|Legend|JANE DOE|754|3"},
      {"2026-12-14T21:07:33+01:00,2,7,\"A,B\",\"C\",0,-1073741819",
       "2026-12-14T21:07:33+01:00|2|7|A,B|C|0|-1073741819"},
      {"time,node,door,name,caller,seconds,status", ""},     // the header: neither
      {"2026-12-14T21:07:33+01:00,2,7,Legend,X,754,", ""},   // no status
      {"2026-12-14T21:07:33+01:00,2,7,Legend,X,,0", ""},     // no seconds
      {"2026-12-14T21:07:33+01:00,2,7,Legend,X,7.5,0", ""},  // not whole seconds
      {"2026-12-14T21:07:33+01:00,2,7,Legend,X,1,0,", ""},   // eight fields
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 100));
    MemoryHost host;
    // Between two good lines, so that a bad one spoils only itself.
    const std::string good = "2026-01-01T00:00:00+01:00,,1,A,B";
    host.AddFile("QUORL.LOG", kHeader + good + "\r\n" + c.line + "\r\n" + good + "\r\n");
    const bool header = c.line.starts_with("time,");
    Read expected{{"2026-01-01T00:00:00+01:00||1|A|B"},
                  c.skipped != 0                ? c.skipped
                  : c.entry.empty() && !header ? 1
                                                : 0};
    if (!c.entry.empty()) expected.entries.push_back(c.entry);
    expected.entries.push_back("2026-01-01T00:00:00+01:00||1|A|B");
    for (size_t piece : {size_t{3}, SIZE_MAX}) {
      host.readPiece = piece;
      const Read forward = Forward(host);
      EXPECT_EQ(forward.entries, expected.entries);
      EXPECT_EQ(forward.skipped, expected.skipped);
      const Read backward = Backward(host);
      EXPECT_EQ(backward.entries, expected.entries);
      EXPECT_EQ(backward.skipped, expected.skipped);
    }
  }
}

// One line with an odd number of quotes costs that line alone, forwards and
// backwards, wherever it falls: before 1,000 good lines, and about 1 KB after
// the start of the last 64 KB block of 5,500 entries (where the backward
// reader's search for a record's start once crossed the block and lost the
// lines after it).
TEST(LogReaderTest, AnOddQuoteCostsItsLineAlone) {
  const std::string bad = "2026-03-01T10:00:00+01:00,1,2,\"Door,Caller\r\n";
  const auto entry = [](int i) {
    return "2026-03-01T10:00:00+01:00,1," + std::to_string(i % 100 + 1) + ",Name,Caller " +
           std::to_string(i) + "\r\n";
  };
  struct Case {
    int entries;
    long badFromEnd;  // the bad line's place, in bytes before the log's end
  };
  for (const Case& c : {Case{1000, -1}, Case{5500, 64 * 1024 - 1024}}) {
    SCOPED_TRACE(c.entries);
    std::string log = kHeader;
    if (c.badFromEnd < 0) log += bad;
    std::string rest;
    for (int i = 0; i < c.entries; ++i) rest += entry(i);
    if (c.badFromEnd >= 0) {
      size_t at = rest.size() - static_cast<size_t>(c.badFromEnd);
      at = rest.rfind('\n', at) + 1;
      rest.insert(at, bad);
    }
    log += rest;
    MemoryHost host;
    host.AddFile("QUORL.LOG", log);
    const Read forward = Forward(host), backward = Backward(host);
    EXPECT_EQ(forward.entries.size(), static_cast<size_t>(c.entries));
    EXPECT_EQ(forward.skipped, 1);
    EXPECT_EQ(backward.entries, forward.entries);
    EXPECT_EQ(backward.skipped, 1);
  }
}

TEST(LogReaderTest, TornLastLineIsSkippedAndMissingLogIsEmpty) {
  MemoryHost host;
  EXPECT_EQ(Forward(host).entries.size(), 0u);
  EXPECT_EQ(Backward(host).skipped, 0);
  host.AddFile("QUORL.LOG", kHeader + "2026-01-01T00:00:00+01:00,,1,A,B\r\n2026-01-01T00:0");
  for (const Read& read : {Forward(host), Backward(host)}) {
    EXPECT_EQ(read.entries, std::vector<std::string>{"2026-01-01T00:00:00+01:00||1|A|B"});
    EXPECT_EQ(read.skipped, 1);
  }
}

// Lines across the 64 KB blocks, overlong ones and lines of an odd number
// of quotes among them.
TEST(LogReaderTest, LargeLogReadsTheSameBothWays) {
  MemoryHost host;
  std::string log = kHeader;
  std::vector<std::string> expected;
  long skipped = 0;
  for (int i = 0; i < 6000; ++i) {
    const std::string name = "Door \"" + std::to_string(i) + "\"";
    std::string quoted;
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    log += "2026-03-01T10:00:00+01:00," + std::to_string(i % 5) + "," + std::to_string(i) + ",\"" +
           quoted + "\",Caller\r\n";
    expected.push_back("2026-03-01T10:00:00+01:00|" + std::to_string(i % 5) + "|" +
                       std::to_string(i) + "|" + name + "|Caller");
    if (i == 3000) log += std::string(kMaxLogRecord + 10, 'x') + "\r\n";
    if (i == 4000) log += std::string(kMaxLogRecord, 'x') + "\r\n";
    if (i % 700 == 0) log += "2026-03-01T10:00:00+01:00,1,2,\"Odd,Caller\r\n";
    skipped += (i == 3000) + (i == 4000) + (i % 700 == 0);
  }
  host.AddFile("QUORL.LOG", log);
  for (size_t piece : {size_t{1000}, SIZE_MAX}) {
    host.readPiece = piece;
    for (const Read& read : {Forward(host), Backward(host)}) {
      EXPECT_EQ(read.entries, expected);
      EXPECT_EQ(read.skipped, skipped);
    }
  }
}

TEST(LogReaderTest, BackwardReadsOnlyAsFarAsAsked) {
  MemoryHost host;
  std::string log = kHeader;
  for (int i = 0; i < 20000; ++i) log += "2026-03-01T10:00:00+01:00,1,2,Name,Caller\r\n";
  host.AddFile("QUORL.LOG", log);
  BackwardLogReader reader(host, "QUORL.LOG");
  LogEntry entry;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(reader.Previous(&entry));
  EXPECT_LE(host.bytesRead, 64u * 1024);
}

}  // namespace
}  // namespace quorl
