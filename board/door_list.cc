#include "board/door_list.h"

#include <algorithm>

#include "util/format_number.h"
#include "util/rounding.h"

namespace quorl {

float Padding(std::string_view text, int columns) {
  return static_cast<float>(std::max(0, columns - static_cast<int>(text.size())));
}

std::string Blanks(int count) {
  return std::string(count > 0 ? count : 0, ' ');
}

std::string Line(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += box::kHorizontal;
  return line;
}

std::string Row(std::initializer_list<std::string_view> pieces) {
  std::string row;
  for (std::string_view piece : pieces) row += piece;
  return row;
}

std::string DoorNumberDigits(int door) {
  std::string text = FormatNumber(static_cast<float>(door));
  size_t count = door < 10 ? 1 : 2;
  return text.substr(text.size() - std::min(count, text.size()));
}

std::string DoorNumberCell(int door) {
  return (door < 10 ? "0" : "") + DoorNumberDigits(door);
}

std::string_view ShownName(const std::string& name) {
  return std::string_view(name).substr(0, kNameColumns);
}

std::string NameCell(const DoorEntry& door) {
  return std::string(ShownName(door.name)) +
         Blanks(ToInteger(door.namePad, site::kIntegerConversion));
}

}  // namespace quorl
