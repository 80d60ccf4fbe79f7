#ifndef QUORL_BOARD_BOARD_H_
#define QUORL_BOARD_BOARD_H_

#include <cassert>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/door_table.h"
#include "board/shown_text.h"
#include "util/number.h"
#include "util/text_reader.h"

namespace quorl {

// The files a board's names are views into. It outlives every board that
// points into it; nothing in it moves once stored.
class TextStore {
 public:
  TextStore() = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  TextReader& Store(TextReader file) { return files_.emplace_back(std::move(file)); }

 private:
  std::deque<TextReader> files_;
};

// A text the board keeps (Board::Keep): where it starts, and its length.
struct KeptText {
  std::uint32_t at = 0;
  std::uint16_t length = 0;
};

// A board as a run sees it: the settings of QUORL.CFG and the door table,
// with the statistics once they are loaded.
struct Board {
  std::string root;      // put in front of the board paths, taken whole
  Number doorCount = 0;  // N as read, not rounded
  std::vector<DoorEntry> doors;
  // Doors 1 to namedDoors have a name line in QUORL.CFG. Only the
  // initialiser reads a file with fewer name lines than doors; the doors
  // past its end have an empty name, which the lists show without padding.
  int namedDoors = 0;
  // The doors' last users and dates, one after another.
  std::string kept;

  // Keeps a copy of `text` (at most kMaxTextLength bytes).
  KeptText Keep(std::string_view text) {
    assert(text.size() <= kMaxTextLength);
    const KeptText kept_text{static_cast<std::uint32_t>(kept.size()),
                             static_cast<std::uint16_t>(text.size())};
    kept.append(text);
    return kept_text;
  }
  std::string_view LastUser(int door) const {
    const DoorEntry& entry = doors[door];
    return std::string_view(kept.data() + entry.lastUserAt, entry.lastUserLength & kLengthBits);
  }
  // Whether door `door`'s last user holds a byte that the lists show
  // otherwise (shown_text.h), as worked out once when it was set.
  bool LastUserHasUnsafeBytes(int door) const {
    return (doors[door].lastUserLength & kUnsafeBit) != 0;
  }
  std::string_view LastDate(int door) const {
    const DoorEntry& entry = doors[door];
    return std::string_view(kept.data() + entry.lastDateAt, entry.lastDateLength);
  }
  void SetLastUser(int door, KeptText text) {
    doors[door].lastUserAt = text.at;
    doors[door].lastUserLength = text.length;
    if (HasUnsafeBytes(LastUser(door))) doors[door].lastUserLength |= kUnsafeBit;
  }

 private:
  // A text is at most kMaxTextLength bytes: the top bit of a last user's
  // length is free to tell that it holds unsafe bytes.
  static_assert(kMaxTextLength < 0x8000);
  static constexpr std::uint16_t kUnsafeBit = 0x8000;
  static constexpr std::uint16_t kLengthBits = 0x7FFF;

 public:
  void SetLastDate(int door, KeptText text) {
    doors[door].lastDateAt = text.at;
    doors[door].lastDateLength = text.length;
  }
};

}  // namespace quorl

#endif  // QUORL_BOARD_BOARD_H_
