#include "board/door_list.h"

#include <algorithm>

#include "util/rounding.h"

namespace quorl {

Number Padding(std::string_view text, int columns) {
  return static_cast<Number>(std::max(0, columns - static_cast<int>(text.size())));
}

void WorkOutListPadding(Configuration& config) {
  ForEachDoor(config.doorCount, [&](int i) {
    DoorEntry& door = config.doors[i];
    door.namePad = NamePadding(door.name);
    door.userPad = Padding(door.lastUser, kLastUserColumns);
  });
}

std::string Blanks(int count) {
  return std::string(count > 0 ? count : 0, ' ');
}

std::string HorizontalLine(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += box::kHorizontal;
  return line;
}

std::string TitleBoxTop() {
  return Row({box::kTopLeft, HorizontalLine(static_cast<int>(kTitle.size())), box::kTopRight});
}

std::string TableTop(int table_width) {
  constexpr int kTitleWidth = static_cast<int>(kTitle.size());
  const int before = kTitleBoxLeft - kTableMargin - 2;
  const int after = table_width - kTitleBoxLeft - kTitleWidth - 2;
  return Row({box::kTopLeft, HorizontalLine(before), box::kUpTee, HorizontalLine(kTitleWidth),
              box::kUpTee, HorizontalLine(after), box::kTopRight});
}

std::string TableRule(const TableColumns& columns, std::string_view left, std::string_view tee,
                      std::string_view right) {
  return Row({left, HorizontalLine(columns.numberAndName), tee, HorizontalLine(columns.lastUser),
              tee, HorizontalLine(columns.date), tee, HorizontalLine(columns.uses), right});
}

std::string Row(std::initializer_list<std::string_view> pieces) {
  std::string row;
  for (std::string_view piece : pieces) row += piece;
  return row;
}

std::string NameCell(const DoorEntry& door) {
  return std::string(ShownName(door.name)) +
         Blanks(ToInteger(door.namePad, site::kIntegerConversion));
}

}  // namespace quorl
