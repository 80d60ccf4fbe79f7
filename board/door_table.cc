/*
 * Creates the door table from the configured count, after refusing a count outside the table's
 * range.
 */
#include "board/door_table.h"

#include "board/error_sites.h"

namespace quorl {

std::vector<DoorEntry> NewDoorTable(Number door_count) {
  int last = ToInteger(door_count, site::kCreateDoorTable, "the door count in QUORL.CFG");
  if (last < 0 || last > kMaxDoorIndex) {
    throw FatalError(error_text::kSubscriptOutOfRange, site::kCreateDoorTable,
                     "the door count in QUORL.CFG is " + ValueText(door_count) + ", outside 0 to " +
                         std::to_string(kMaxDoorIndex));
  }
  // Entry 0 needs one more: 2.6 rounds to 3 and gives four entries.
  return std::vector<DoorEntry>(static_cast<size_t>(last) + 1);
}

}  // namespace quorl
