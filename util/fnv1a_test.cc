#include "util/fnv1a.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorl {
namespace {

std::uint64_t HashOf(std::string_view bytes) {
  std::uint64_t hash = kFnv1aStart;
  for (char c : bytes) hash = Fnv1aAdd(hash, static_cast<unsigned char>(c));
  return hash;
}

// The published test vectors of 64-bit FNV-1a.
TEST(Fnv1aTest, PublishedValues) {
  const struct {
    std::string_view bytes;
    std::uint64_t hash;
  } cases[] = {
      {"", 0xcbf29ce484222325u},
      {"a", 0xaf63dc4c8601ec8cu},
      {"foobar", 0x85944171f73967e8u},
  };
  for (const auto& c : cases) EXPECT_EQ(HashOf(c.bytes), c.hash) << c.bytes;
}

}  // namespace
}  // namespace quorl
