#include "util/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorl {
namespace {

struct Collect final : ByteSink {
  std::string bytes;
  void Append(std::string_view more) override { bytes.append(more); }
};

TEST(ConsoleLineEndsTest, LoneLineFeedsGetTheConsolesLineEnd) {
  const struct {
    std::string_view lineEnd;
    std::vector<std::string_view> pieces;
    std::string_view out;
  } cases[] = {
      {"\r\n", {"a\nb\n"}, "a\r\nb\r\n"},
      {"\r\n", {"rank,door\r\n1,2\r\n"}, "rank,door\r\n1,2\r\n"},  // CSV stays
      {"\r\n", {"a\r", "\nb\n"}, "a\r\nb\r\n"},                    // a CR LF split in two
      {"\r\n", {"\n\n"}, "\r\n\r\n"},
      {"\n", {"a\nb\r\n"}, "a\nb\r\n"},  // not a console: the bytes as written
  };
  for (const auto& c : cases) {
    Collect out;
    ConsoleLineEnds console(out, c.lineEnd);
    for (std::string_view piece : c.pieces) console.Append(piece);
    EXPECT_EQ(out.bytes, c.out);
  }
}

}  // namespace
}  // namespace quorl
