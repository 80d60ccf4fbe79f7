/*
 * Checks the size limit on reading against an in-memory host: first ReadFileAtMost's result and
 * reported size, then the error OpenForReading throws for a file it refuses.
 */
#include "util/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "host/memory_host.h"
#include "testing/fatal_text.h"

namespace quorl {
namespace {

// A file is read whole up to its limit and refused, unread, past it.
TEST(FilesTest, ReadsAFileOnlyUpToItsLimit) {
  // The limit is inclusive: 10 bytes pass a limit of 10, while 11 give EFBIG.
  const struct {
    size_t size;
    size_t limit;
    int result;
  } cases[] = {
      {0, 0, 0}, {10, 10, 0}, {11, 10, EFBIG}, {100000, 99999, EFBIG}, {100000, 200000, 0},
  };
  for (const auto& c : cases) {
    MemoryHost host;
    host.AddFile("QUORL.CFG", std::string(c.size, 'x'));
    // Starts non-empty so that the zero-byte case fails unless the read clears what was there.
    std::string bytes = "old";
    size_t size = 0;
    EXPECT_EQ(ReadFileAtMost(host, "QUORL.CFG", c.limit, &bytes, &size), c.result) << c.size;
    EXPECT_EQ(size, c.size);
    if (c.result == 0) {
      EXPECT_EQ(bytes, std::string(c.size, 'x'));
    }
  }
  // This host holds no file, so the open's own error must come back unchanged.
  MemoryHost host;
  std::string bytes;
  size_t size = 0;
  EXPECT_EQ(ReadFileAtMost(host, "QUORL.CFG", 10, &bytes, &size), ENOENT);
}

TEST(FilesTest, ATooLargeFileSaysHowLarge) {
  MemoryHost host;
  host.AddFile("QUORL.STA", std::string(50, '\n'));
  const auto error =
      testing::CaughtFatal([&] { OpenForReading(host, "QUORL.STA", "QUORL.STA", 40); });
  ASSERT_TRUE(error.has_value());
  EXPECT_STREQ(error->text(), "Illegal function call");
  EXPECT_EQ(error->detail(),
            "'QUORL.STA': the file holds 50 bytes, more than any such file can (40 at most)");
}

}  // namespace
}  // namespace quorl
