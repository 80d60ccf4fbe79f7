#include "board/door_table.h"

namespace quorl {

std::vector<DoorEntry> NewDoorTable(Number door_count) {
  int last = ToInteger(door_count, site::kCreateDoorTable);
  if (last < 0 || last > kMaxDoorIndex) {
    throw FatalError(error_text::kSubscriptOutOfRange, site::kCreateDoorTable);
  }
  return std::vector<DoorEntry>(static_cast<size_t>(last) + 1);
}

}  // namespace quorl
