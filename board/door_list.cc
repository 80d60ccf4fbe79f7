/*
 * Builds the fixed frame lines of the door lists as code page 437 strings, and the blanked copy of
 * a name that holds line ends. The box and table lines all take their runs of ─ from
 * HorizontalLine, and none of them includes the table's left margin.
 */
#include "board/door_list.h"

namespace quorl {

std::string_view NameWithBlanks(std::string_view name) {
  thread_local char shown[kNameColumns];
  // The cut comes before the copy, so the loop cannot run past the 25 bytes of `shown`.
  name = name.substr(0, kNameColumns);
  for (size_t i = 0; i < name.size(); ++i) {
    shown[i] = name[i] == '\r' || name[i] == '\n' ? ' ' : name[i];
  }
  return {shown, name.size()};
}

std::string HorizontalLine(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += box::kHorizontal;
  return line;
}

std::string TitleBoxTop() {
  std::string top(box::kTopLeft);
  top += HorizontalLine(static_cast<int>(kTitle.size()));
  top += box::kTopRight;
  return top;
}

std::string TableTop(int table_width) {
  constexpr int kTitleWidth = static_cast<int>(kTitle.size());
  // The margin and ┌ take columns 1 to 3, so 25 - 2 - 2 = 21 lines put the first ┴ at column 25. A
  // table 79 wide has 79 - 25 - 30 - 2 = 22 lines after the second.
  const int before = kTitleBoxLeft - kTableMargin - 2;
  const int after = table_width - kTitleBoxLeft - kTitleWidth - 2;
  std::string top(box::kTopLeft);
  top += HorizontalLine(before);
  top += box::kUpTee;
  top += HorizontalLine(kTitleWidth);
  top += box::kUpTee;
  top += HorizontalLine(after);
  top += box::kTopRight;
  return top;
}

std::string TableRule(const TableColumns& columns, std::string_view left, std::string_view tee,
                      std::string_view right) {
  std::string rule(left);
  rule += HorizontalLine(columns.numberAndName);
  rule += tee;
  rule += HorizontalLine(columns.lastUser);
  rule += tee;
  rule += HorizontalLine(columns.date);
  rule += tee;
  rule += HorizontalLine(columns.uses);
  rule += right;
  return rule;
}

}  // namespace quorl
