/*
 * Pins how CommandText turns an argument vector into one command string.
 */
#include "recorder/recorder_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorl {
namespace {

TEST(RecorderRunTest, CommandText) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(CommandText(Args{}), "");
  EXPECT_EQ(CommandText(Args{"3"}), "3");
  EXPECT_EQ(CommandText(Args{"3", "4"}), "3 4");  // door 34
  // Only leading blanks go; the two trailing ones stay.
  EXPECT_EQ(CommandText(Args{"  &h1f  "}), "&H1F  ");
  EXPECT_EQ(CommandText(Args{"12\r34"}), "12");
  EXPECT_EQ(CommandText(Args{"", "", "7"}), "7");
}

}  // namespace
}  // namespace quorl
