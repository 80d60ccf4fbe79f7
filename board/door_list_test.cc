#include "board/door_list.h"

#include <gtest/gtest.h>

#include <string>

namespace quorl {
namespace {

// A name as the door lists show it: its first 25 characters, a CR or LF among
// them as a blank. A name without one is shown as it is, without a copy.
TEST(DoorListTest, ShownNames) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"Legend of the Red Dragon", "Legend of the Red Dragon"},
      {"A name of 25 characters..", "A name of 25 characters.."},
      {"A name of 26 characters...", "A name of 26 characters.."},
      {"", ""},
      {"Tab\tand \x0D\x0A", "Tab\tand   "},
      {"Trade\nWars", "Trade Wars"},
      {"Barren\n\rRealms Elite", "Barren  Realms Elite"},
      {"Sixteen bytes \r\n", "Sixteen bytes   "},
      {"\nFirst, last of 25 shown\r\n", " First, last of 25 shown "},
      {"Twenty-five characters, then\n", "Twenty-five characters, t"},  // the LF is not shown
      {"Box \xB3 letters \x82 stay \x7F\x1B", "Box \xB3 letters \x82 stay \x7F\x1B"},
  };
  for (const auto& c : cases) {
    const std::string_view shown = ShownName(c.name);
    EXPECT_EQ(shown, c.shown) << c.name;
    if (c.name.find_first_of("\r\n") >= static_cast<size_t>(kNameColumns)) {
      EXPECT_EQ(shown.data(), c.name.data()) << c.name;  // a view, no copy
    }
  }
}

}  // namespace
}  // namespace quorl
