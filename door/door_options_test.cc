#include "door/door_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorl {
namespace {

TEST(DoorOptionsTest, ReadsTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    std::string dropFile;  // or the error
    bool ok;
  } cases[] = {
      {{}, "", true},
      {{"DOOR.SYS", "--ascii", "--as-of=2026-12-14"}, "DOOR.SYS", true},
      {{"-1"}, "-1", true},  // a name, not an option
      {{"-"}, "-", true},
      {{"A", "B"}, "one drop file at most, not 'B' as well", false},
      {{""}, "one drop file at most, not '' as well", false},
      {{"--"}, "unknown option '--'", false},
      {{"-x"}, "unknown option '-x'", false},
      {{"--ascii=1"}, "unknown option '--ascii=1'", false},
      {{"--as-of"}, "--as-of needs a value", false},
      {{"--as-of", "2026-02-30"}, "--as-of takes a date, YYYY-MM-DD, not '2026-02-30'", false},
      {{"--ascii", "--utf8"}, "--ascii and --utf8 exclude each other", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<DoorOptions> options = ParseDoorOptions(c.args, error);
    const std::string args = c.args.empty() ? "(none)" : c.args[0];
    ASSERT_EQ(options.has_value(), c.ok) << args << ": " << error;
    EXPECT_EQ(c.ok ? options->dropFile : error, c.dropFile) << args;
  }
}

}  // namespace
}  // namespace quorl
