#include "history/caller_tally.h"

#include "display/cp437.h"
#include "util/ascii.h"
#include "util/fnv1a.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

namespace quorl {
namespace {

constexpr size_t kBlockBits = 20;
constexpr size_t kBlock = size_t{1} << kBlockBits;  // 1 MB of names
// A name's position has 32 bits: the upper 12 choose one of 4,096 blocks, the lower 20 the byte in
// it.
constexpr size_t kMaxBlocks = size_t{1} << (32 - kBlockBits);

// The hash of a name folded (display/cp437.h): the same for its every case.
std::uint32_t HashOf(std::string_view name) {
  std::uint64_t hash = kFnv1aStart;
  for (size_t i = 0; i < name.size(); ++i) {
    hash = Fnv1aAdd(hash, static_cast<unsigned char>(FoldedGlyphByte(name, i)));
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// A slot of the hash table: the name's hash, then the record's index + 1.
std::uint64_t Slot(std::uint32_t hash, size_t record) {
  // The + 1 keeps a used slot from being 0, the mark of a free one, even for record 0 with hash 0.
  return (std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(record + 1);
}

}  // namespace

std::uint64_t PackLogTime(std::string_view time) {
  assert(time.size() == 20 || time.size() == 25);
  const auto field = [&](size_t at, size_t count, int shift) {
    return static_cast<std::uint64_t>(DigitsAt(time, at, count)) << shift;
  };
  // Each field gets enough bits for its range, such as 4 for the month and 6 for the minute, so
  // none overlaps its neighbour. LogTimeOfPacked must use the same shifts.
  std::uint64_t packed = field(0, 4, 40) | field(5, 2, 36) | field(8, 2, 31) | field(11, 2, 26) |
                         field(14, 2, 20) | field(17, 2, 14);
  if (time.size() == 25) {
    // The zone's kind is 0 for a 20-character time, 1 for plus and 2 for minus, so that "Z" and
    // "+00:00" each come back as written.
    packed |= std::uint64_t{time[19] == '-' ? 2u : 1u} << 11;
    packed |= field(20, 2, 6) | field(23, 2, 0);
  }
  return packed;
}

std::string LogTimeOfPacked(std::uint64_t packed) {
  const auto field = [&](int shift, int bits) {
    return static_cast<int>((packed >> shift) & ((std::uint64_t{1} << bits) - 1));
  };
  const int kind = field(11, 2);
  std::string text = kind == 0 ? "0000-00-00T00:00:00Z" : "0000-00-00T00:00:00+00:00";
  const auto put = [&](size_t at, size_t count, int value) {
    // Writes digits from the right and so pads with zeros: 7 in two places becomes "07".
    for (size_t i = at + count; i > at; value /= 10)
      text[--i] = static_cast<char>('0' + value % 10);
  };
  put(0, 4, field(40, 14));
  put(5, 2, field(36, 4));
  put(8, 2, field(31, 5));
  put(11, 2, field(26, 5));
  put(14, 2, field(20, 6));
  put(17, 2, field(14, 6));
  if (kind != 0) {
    text[19] = kind == 2 ? '-' : '+';
    put(20, 2, field(6, 5));
    put(23, 2, field(0, 6));
  }
  return text;
}

// The size must be a power of two, because `hash & mask` stands for the remainder.
CallerTally::CallerTally() : slots_(1024, 0) {}
CallerTally::~CallerTally() = default;
CallerTally::CallerTally(CallerTally&&) noexcept = default;
CallerTally& CallerTally::operator=(CallerTally&&) noexcept = default;

std::string_view CallerTally::NameAt(std::uint32_t at) const {
  const char* name = blocks_[at >> kBlockBits].get() + (at & (kBlock - 1));
  std::uint16_t length;
  // Copied rather than read through a pointer, since names are packed and a length can start at an
  // odd address.
  std::memcpy(&length, name, sizeof length);
  return std::string_view(name + sizeof length, length);
}

char* CallerTally::NameBytes(std::uint32_t at) {
  return blocks_[at >> kBlockBits].get() + (at & (kBlock - 1)) + sizeof(std::uint16_t);
}

const CallerTally::Record& CallerTally::Ranked(size_t i) const {
  return records_[ranked_ ? order_[i] : i];
}

std::string_view CallerTally::Caller(size_t i) const {
  return NameAt(Ranked(i).name);
}

std::uint32_t CallerTally::KeepName(std::string_view caller) {
  assert(caller.size() <= std::numeric_limits<std::uint16_t>::max());
  const size_t need = sizeof(std::uint16_t) + caller.size();
  // A name never spans two blocks; the rest of a block too short for it stays unused. The longest
  // entry, 65,537 bytes, fits in a new block.
  if (blocks_.empty() || kBlock - used_ < need) {
    if (blocks_.size() == kMaxBlocks) throw std::bad_alloc();
    blocks_.push_back(std::make_unique<char[]>(kBlock));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  const auto length = static_cast<std::uint16_t>(caller.size());
  std::memcpy(at, &length, sizeof length);
  if (!caller.empty()) std::memcpy(at + sizeof length, caller.data(), caller.size());
  // For byte 5 of the third block this is 2 * 1,048,576 + 5 = 2,097,157, which NameAt splits
  // again.
  const auto name = static_cast<std::uint32_t>(((blocks_.size() - 1) << kBlockBits) | used_);
  used_ += need;
  return name;
}

void CallerTally::Grow() {
  std::vector<std::uint64_t> slots(slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (const std::uint64_t slot : slots_) {
    if (slot == 0) continue;
    // The hash stored in the slot gives the new place, so no name is read or hashed again.
    size_t at = (slot >> 32) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_ = std::move(slots);
}

size_t CallerTally::SlotOf(std::string_view caller, std::uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    if (slots_[at] >> 32 != hash) continue;
    const Record& record = records_[(slots_[at] & 0xFFFFFFFFu) - 1];
    if (SameFoldedGlyphs(NameAt(record.name), caller)) return at;
  }
  return at;
}

void CallerTally::Add(std::string_view caller, std::string_view time, bool later) {
  assert(!slots_.empty());
  const std::uint32_t hash = HashOf(caller);
  const size_t at = SlotOf(caller, hash);
  if (slots_[at] != 0) {
    Record& record = records_[(slots_[at] & 0xFFFFFFFFu) - 1];
    if (record.uses < std::numeric_limits<std::uint32_t>::max()) ++record.uses;
    if (later) {
      record.last = PackLogTime(time);
      // The latest spelling, in place: of the same length, as the fold
      // keeps lengths.
      std::memcpy(NameBytes(record.name), caller.data(), caller.size());
    }
    return;
  }
  if (records_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
  records_.push_back({KeepName(caller), 1, PackLogTime(time)});
  slots_[at] = Slot(hash, records_.size() - 1);
  if (records_.size() * 4 > slots_.size() * 3) Grow();  // at most three quarters full
}

void CallerTally::AddPlays(std::string_view caller, long count, std::string_view time) {
  assert(!slots_.empty() && count > 0);
  const std::uint32_t hash = HashOf(caller);
  const size_t at = SlotOf(caller, hash);
  const std::uint64_t last = PackLogTime(time);
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
  const auto plays =
      static_cast<std::uint32_t>(std::min(static_cast<std::uint64_t>(count), kMost));
  if (slots_[at] != 0) {
    Record& record = records_[(slots_[at] & 0xFFFFFFFFu) - 1];
    record.uses = static_cast<std::uint32_t>(std::min(std::uint64_t{record.uses} + plays, kMost));
    if (last >= record.last) {
      record.last = last;
      std::memcpy(NameBytes(record.name), caller.data(), caller.size());
    }
    return;
  }
  if (records_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
  records_.push_back({KeepName(caller), plays, last});
  slots_[at] = Slot(hash, records_.size() - 1);
  if (records_.size() * 4 > slots_.size() * 3) Grow();
}

void CallerTally::Rank(const std::function<bool(std::string_view caller)>& keep) {
  std::vector<std::uint64_t>().swap(slots_);
  // Sorted by keys that hold a folded name's first 8 bytes, so that most
  // names are told apart without reading them.
  struct Key {
    std::uint64_t prefix;  // big-endian, blanks as zero bytes past the name's end
    std::uint32_t uses;
    std::uint32_t record;
  };
  std::vector<Key> keys;
  keys.reserve(records_.size());
  totalUses_ = 0;
  for (size_t r = 0; r < records_.size(); ++r) {
    const std::string_view name = NameAt(records_[r].name);
    if (keep && !keep(name)) continue;
    std::uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
      prefix = (prefix << 8) | (i < name.size() ? FoldedGlyphByte(name, i) : 0u);
    }
    keys.push_back({prefix, records_[r].uses, static_cast<std::uint32_t>(r)});
    totalUses_ += records_[r].uses;
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.uses != b.uses) return a.uses > b.uses;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // The same 8 bytes folded (or the names' ends, as zero bytes, within them).
    return FoldedGlyphsBefore(NameAt(records_[a.record].name), NameAt(records_[b.record].name), 8);
  });
  order_.resize(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].record;
  ranked_ = true;
}

}  // namespace quorl
