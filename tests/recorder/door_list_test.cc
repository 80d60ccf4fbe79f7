// Layout facts of the door lists, checked on what the recorder writes for a
// board of ordinary doors: names up to 25 characters, last users up to 17,
// counts below 10000.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/recorder_run.h"
#include "tests/test_support.h"

namespace quorl::testing {
namespace {

// Writes one board of 120 doors with names, users and counts of varied widths, records a use, and
// checks the columns of the two lists that result. SetUp fills screen_ and rip_; the screen test
// compares rows passed through Visible with fixed columns, and the RIP test compares raw rows with
// the screen's. SplitLines cuts only at CR LF, and bytes after the last one fail the test and are
// left out of the lines.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file does not end with a line end";
  return lines;
}

// The columns (from 1) that hold box characters.
std::vector<size_t> RuleColumns(const std::string& visible) {
  std::vector<size_t> columns;
  for (size_t i = 0; i < visible.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(visible[i]);
    if (c == 0xB3 || c == 0xDA || c == 0xBF || c == 0xC0 || c == 0xD9 || c == 0xC3 || c == 0xB4 ||
        c == 0xC2 || c == 0xC1) {
      columns.push_back(i + 1);
    }
  }
  return columns;
}

class DoorListLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widths at the edges: 24 and 25 characters, none and one. Numbering goes on from 5 because
    // these are doors 1 to 4.
    std::vector<std::string> names = {"Legend of the Red Dragon", "A name of 25 characters..", "",
                                      "X"};
    for (int i = 5; i <= 120; ++i) names.push_back("Door number " + std::to_string(i));
    board_.SetUp(names, "A caller of 17 ch");
    std::string statistics;
    for (size_t i = 0; i < names.size(); ++i) {
      // Counts stay from 0 to 9998 and vary in width: index 1 gives 7, index 12 gives 1008, index
      // 40 gives 11200 % 9999 = 1201.
      statistics += CrLf({names[i], i % 2 ? "Bo" : "Seventeen letters", "12-31-1993",
                          " " + std::to_string((i * i * 7) % 9999) + " "});
    }
    board_.Write("QUORL.STA", statistics);
    TestHost host(board_.dir());
    RecordDoorUse(host, "2");
    screen_ = SplitLines(board_.Read("BBS/DISP/DOORS.BBS"));
    rip_ = SplitLines(board_.Read("BBS/DISP/DOORS.RIP"));
  }

  TempBoard board_;
  std::vector<std::string> screen_;
  std::vector<std::string> rip_;
};

TEST_F(DoorListLayoutTest, ScreenRowsLineUpWithTheFrame) {
  ASSERT_EQ(screen_.size(), 5u + 120 + 1);
  const std::vector<size_t> title_box = {25, 56};
  EXPECT_EQ(RuleColumns(Visible(screen_[0])), title_box);
  EXPECT_EQ(RuleColumns(Visible(screen_[1])), title_box);
  // The 30 columns between the rules at 25 and 56; substr counts from 0, so it starts at column
  // 26.
  EXPECT_EQ(Visible(screen_[1]).substr(25, 30), "    Door Usage Statistics     ");
  EXPECT_EQ(RuleColumns(Visible(screen_[2])), (std::vector<size_t>{3, 25, 56, 79}));
  EXPECT_EQ(RuleColumns(Visible(screen_[3])), (std::vector<size_t>{3, 79}));
  for (size_t i = 2; i < screen_.size(); ++i) {
    std::string visible = Visible(screen_[i]);
    EXPECT_EQ(visible.size(), 79u) << "row " << i;
    if (i >= 4) {
      EXPECT_EQ(RuleColumns(visible), (std::vector<size_t>{3, 37, 56, 70, 79})) << "row " << i;
    }
  }
  EXPECT_EQ(screen_[0].substr(0, 5), "@CLS@");
}

TEST_F(DoorListLayoutTest, RipRowsAreScreenRowsWithMarkers) {
  ASSERT_EQ(rip_.size(), screen_.size() + 1);
  EXPECT_EQ(rip_[0], "!|*|1K|w0000270N12|#|#|#");
  // The marker: 0x14, the count of digits, the digits, then the same digits
  // shown; after the name a second 0x14. Setting it aside leaves the screen row.
  for (size_t i = 0; i < screen_.size(); ++i) {
    std::string row = rip_[i + 1];
    // Door rows only; the five heading rows and the closing row must match the screen without any
    // change.
    if (i >= 5 && i + 1 < screen_.size()) {
      size_t open = row.find('\x14');
      ASSERT_NE(open, std::string::npos) << "row " << i;
      size_t count = static_cast<size_t>(row[open + 1] - '0');
      ASSERT_TRUE(count == 1 || count == 2) << "row " << i;
      std::string digits = row.substr(open + 2, count);
      EXPECT_EQ(row.substr(open + 2 + count, count), digits) << "row " << i;
      // For digits 17 the row holds 0x14, "2", "17", "17". Four bytes go, 2 + count, and the shown
      // digits stay, so the search for the closing 0x14 can begin at open.
      row.erase(open, 2 + count);
      size_t close = row.find('\x14', open);
      ASSERT_NE(close, std::string::npos) << "row " << i;
      row.erase(close, 1);
    }
    EXPECT_EQ(row, screen_[i]) << "row " << i;
  }
}

}  // namespace
}  // namespace quorl::testing
