#include "util/path_key.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace quorl {
namespace {

TEST(PathKeyTest, OneSpellingOfAPath) {
  if (kPathSeparator != '/') GTEST_SKIP() << "the cases are a POSIX system's";
  const struct {
    const char* cwd;
    const char* path;
    const char* key;
  } cases[] = {
      {"/w", "a", "/w/a"},
      {"/w/", "a/b", "/w/a/b"},
      {"/w", "/a/b", "/a/b"},
      {"/w", "/a/./b/../c", "/a/c"},
      {"/w", "a//b", "/w/a/b"},
      {"/w/v", "../x", "/w/x"},
      {"/w/./v", "x", "/w/v/x"},
      {"/w", "a/", "/w/a/"},
      {"/", "a", "/a"},
      {"/w", "/", "/"},
      {"/w", "A.TXT", "/w/A.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathKey(c.cwd, c.path), c.key) << c.cwd << " " << c.path;
}

}  // namespace
}  // namespace quorl
