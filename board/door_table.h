#ifndef QUORL_BOARD_DOOR_TABLE_H_
#define QUORL_BOARD_DOOR_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/fatal_error.h"
#include "util/number.h"
#include "util/rounding.h"

namespace quorl {

// The last user of a door that nobody has used yet; exactly as wide as the
// last-user column of the door lists.
inline constexpr const char kDefaultLastUser[] = "MIRROWEN SOFTWARE";

// The largest door table holds doors 0 to 16383.
inline constexpr int kMaxDoorIndex = 16383;

// One door's values. Entry 0 of the table exists but is never loaded from or
// saved to a file. The name is a view into the configuration file's bytes,
// which the run keeps apart from the table (TextStore, board.h); the last
// user and date are kept by the board (Board::LastUser), so that an entry
// takes 32 bytes.
struct DoorEntry {
  std::string_view name;  // from the configuration file
  std::uint32_t lastUserAt = 0;
  std::uint32_t lastDateAt = 0;
  std::uint16_t lastUserLength = 0;  // with a flag bit: Board::LastUser reads it
  std::uint16_t lastDateLength = 0;
  Number uses = 0;
};
static_assert(sizeof(DoorEntry) <= 32);

// Entries 0 to N rounded. N rounding below 0 or above 16383 is "Subscript out
// of range".
std::vector<DoorEntry> NewDoorTable(Number door_count);

// The last door that ForEachDoor reaches, and so the last door the statistics
// file and the door lists hold: N as read with any fraction dropped (2.6 gives
// 2, while the table has entries up to 3), 0 when N is below 1, and never
// more than the largest table holds.
inline int LastDoor(Number door_count) {
  if (!(door_count >= 1)) return 0;
  return door_count >= kMaxDoorIndex ? kMaxDoorIndex : static_cast<int>(door_count);
}

// Runs `body` with the table index of every door: a counter runs from 1 up in
// steps of 1 while it is not greater than N as read (N of 2.6 gives doors 1
// and 2, N of 0 or less none). Every door a table can hold is a whole number
// that a Number keeps exactly, so the counter is an int that stops at
// LastDoor.
template <typename Body>
void ForEachDoor(Number door_count, Body body) {
  const int last = LastDoor(door_count);
  for (int door = 1; door <= last; ++door) body(door);
}

}  // namespace quorl

#endif  // QUORL_BOARD_DOOR_TABLE_H_
