#include "history/caller_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorl {
namespace {

TEST(CallerTallyTest, TimesPackAndComeBack) {
  // Times must come back character for character, so the edges are here: a leap second, year 0,
  // half-hour offsets, and -00:00, which must not turn into Z.
  for (const char* time : {"2026-12-14T21:07:33+01:00", "1980-01-01T00:00:00-05:30",
                           "9999-12-31T23:59:60+23:59", "0000-01-01T00:00:00Z",
                           "2026-06-30T09:05:00-00:00"}) {
    EXPECT_EQ(LogTimeOfPacked(PackLogTime(time)), time);
  }
}

// Callers by their uses, most first, ties by name byte by byte; the last
// play is the last one added.
TEST(CallerTallyTest, CountsAndRanksCallers) {
  CallerTally tally;
  // Bob's second play is dated before his first, so his 2026-11-30 below shows that the order of
  // adding decides, not the date.
  const std::vector<std::pair<std::string, std::string>> plays = {
      {"Jane", "2026-12-01T10:00:00+01:00"}, {"Bob", "2026-12-02T10:00:00+01:00"},
      {"", "2026-12-03T10:00:00+01:00"},     {"Jane", "2026-12-04T10:00:00Z"},
      {"\xC3\xA9", "2026-12-05T10:00:00+01:00"}, {"Bob", "2026-11-30T10:00:00+01:00"},
      {"Al", "2026-12-06T10:00:00+01:00"},
  };
  for (const auto& [caller, time] : plays) tally.Add(caller, time);
  tally.Rank();
  std::vector<std::string> ranked;
  for (size_t i = 0; i < tally.size(); ++i) {
    ranked.push_back(std::string(tally.Caller(i)) + "|" + std::to_string(tally.Uses(i)) + "|" +
                     tally.LastPlay(i));
  }
  // Among the single uses the empty name sorts first, and \xC3 sorts after Al only when bytes
  // compare as unsigned.
  EXPECT_EQ(ranked, (std::vector<std::string>{
                        "Bob|2|2026-11-30T10:00:00+01:00",
                        "Jane|2|2026-12-04T10:00:00Z",
                        "|1|2026-12-03T10:00:00+01:00",
                        "Al|1|2026-12-06T10:00:00+01:00",
                        "\xC3\xA9|1|2026-12-05T10:00:00+01:00",
                    }));
}

// Enough callers to fill several blocks of names and grow the table, names
// up to the longest a log line holds.
TEST(CallerTallyTest, ManyCallersAndLongNames) {
  CallerTally tally;
  const std::string long_name(16 * 1024, 'x');
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 200000; ++i) tally.Add("Caller " + std::to_string(i), "2026-12-01T10:00:00Z");
    for (int i = 0; i < 100; ++i) tally.Add(long_name + std::to_string(i), "2026-12-01T10:00:00Z");
  }
  tally.Add("Caller 7", "2026-12-02T10:00:00Z");
  tally.Rank();
  // The second round adds uses, not callers: 200000 + 100 names.
  ASSERT_EQ(tally.size(), 200100u);
  EXPECT_EQ(tally.Caller(0), "Caller 7");
  EXPECT_EQ(tally.Uses(0), 3);
  EXPECT_EQ(tally.Caller(1), "Caller 0");
  EXPECT_EQ(tally.Uses(tally.size() - 1), 2);
  // Among the ties at 2 uses, 'x' sorts after 'C', and "99" is the greatest suffix byte by byte.
  EXPECT_EQ(tally.Caller(tally.size() - 1), long_name + "99");
}

// Names the same but for case are one caller, in the spelling of the latest
// play: the last one added from the log's start, the first from its end.
TEST(CallerTallyTest, OneCallerWhateverTheCase) {
  const std::vector<std::string> plays = {"KATE WINSLOW", "Kate Winslow", "Ren\xC3\xA9" "e",
                                          "kate winslow", "REN\xC3\x89" "E", "Ren\xC3\xA8" "e"};
  for (const bool later : {true, false}) {
    SCOPED_TRACE(later ? "from the start" : "from the end");
    CallerTally tally;
    for (size_t i = 0; i < plays.size(); ++i) {
      const std::string& caller = later ? plays[i] : plays[plays.size() - 1 - i];
      tally.Add(caller, "2026-12-01T10:00:00Z", later);
    }
    tally.Rank();
    ASSERT_EQ(tally.size(), 3u);
    EXPECT_EQ(tally.Caller(0), "kate winslow");
    EXPECT_EQ(tally.Uses(0), 3);
    EXPECT_EQ(tally.Caller(1), "REN\xC3\x89" "E");  // é, É: a pair of code page 437
    EXPECT_EQ(tally.Uses(1), 2);
    EXPECT_EQ(tally.Caller(2), "Ren\xC3\xA8" "e");  // è: another letter
    EXPECT_EQ(tally.TotalUses(), 6);
  }
  CallerTally kept;
  for (const std::string& caller : plays) kept.Add(caller, "2026-12-01T10:00:00Z");
  kept.Rank([](std::string_view caller) { return caller[0] != 'k'; });
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.TotalUses(), 3);
}

}  // namespace
}  // namespace quorl
