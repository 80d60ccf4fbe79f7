#include "board/node_placeholder.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

TEST(NodePlaceholderTest, ExpandsEachField) {
  const struct {
    std::string pattern;
    int node;
    std::string path;
    bool field;
  } cases[] = {
      {"/srv/bbs/node{node}/door32.sys", 3, "/srv/bbs/node3/door32.sys", true},
      {"/sbbs/node12/DORINFO{node:X}.DEF", 12, "/sbbs/node12/DORINFOC.DEF", true},
      {"/sbbs/node{node}/dorinfo{node:x}.def", 12, "/sbbs/node12/dorinfoc.def", true},
      {"C:\\BBS\\N{node:X}\\DORINFO{node}.DEF", 255, "C:\\BBS\\NFF\\DORINFO255.DEF", true},
      {"{node}{node}", 7, "77", true},
      // A field's number is never read as a field again.
      {"{node:x}node}", 1, "1node}", true},
      // Braces that are no node field stay as written.
      {"/drop/{nodes}/{Node}/{node:d}/{node", 4, "/drop/{nodes}/{Node}/{node:d}/{node", false},
      {"/drop/DOOR.SYS", 9, "/drop/DOOR.SYS", false},
      {"", 1, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithNode(c.pattern, c.node), c.path) << c.pattern;
    EXPECT_EQ(HasNodeField(c.pattern), c.field) << c.pattern;
  }
}

}  // namespace
}  // namespace quorl
