/*
 * Builds tails and compares the record field by field at fixed offsets, taken after the 0x1A is
 * removed.
 */
#include "display/sauce.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

using namespace std::string_literals;

TEST(Sauce, RecordFields) {
  // The file size has four different bytes, so a wrong byte order would show: 0x01020304 must be
  // stored as 04 03 02 01.
  const std::string tail = SauceTail({"Door Usage Statistics", "20261213", 0x01020304, 10});
  ASSERT_EQ(tail.size(), 1 + kSauceSize);
  EXPECT_EQ(tail[0], '\x1a');
  const std::string record = tail.substr(1);
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(7, 35), "Door Usage Statistics" + std::string(14, ' '));
  EXPECT_EQ(record.substr(42, 40), std::string(40, ' '));  // author, group
  EXPECT_EQ(record.substr(82, 8), "20261213");
  EXPECT_EQ(record.substr(90, 4), "\x04\x03\x02\x01");     // file size
  EXPECT_EQ(record.substr(94, 2), "\x01\x01");             // character, ANSI
  // The s suffix keeps the zero byte; a plain literal would end before it and compare as one
  // character.
  EXPECT_EQ(record.substr(96, 2), "\x50\x00"s);            // 80 columns
  EXPECT_EQ(record.substr(98, 2), "\x0a\x00"s);            // lines
  EXPECT_EQ(record.substr(100, 5), std::string(5, '\0'));  // TInfo3, TInfo4, comments
  EXPECT_EQ(record[105], '\x05');                          // iCE colours, 9-pixel font
  EXPECT_EQ(record.substr(106), "IBM VGA" + std::string(15, '\0'));
}

TEST(Sauce, LongTitleIsCutAndMissingDateIsBlank) {
  // Both fields keep their width, 35 and 8 bytes, or the fields after them would move.
  const std::string record = SauceTail({std::string(50, 'x'), "", 0, 0}).substr(1);
  ASSERT_EQ(record.size(), kSauceSize);
  EXPECT_EQ(record.substr(7, 35), std::string(35, 'x'));
  EXPECT_EQ(record.substr(82, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace quorl
