#include "history/caller_tally.h"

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
constexpr size_t kMaxBlocks = size_t{1} << (32 - kBlockBits);

int Number(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

size_t HashOf(std::string_view name) {
  return std::hash<std::string_view>{}(name);
}

}  // namespace

std::uint64_t PackLogTime(std::string_view time) {
  assert(time.size() == 20 || time.size() == 25);
  const auto field = [&](size_t at, size_t count, int shift) {
    return static_cast<std::uint64_t>(Number(time, at, count)) << shift;
  };
  std::uint64_t packed = field(0, 4, 40) | field(5, 2, 36) | field(8, 2, 31) | field(11, 2, 26) |
                         field(14, 2, 20) | field(17, 2, 14);
  if (time.size() == 25) {
    packed |= std::uint64_t{time[19] == '-' ? 2u : 1u} << 11;
    packed |= field(20, 2, 6) | field(23, 2, 0);
  }
  return packed;
}

std::string LogTimeOfPacked(std::uint64_t packed) {
  const auto field = [&](int shift, int bits) {
    return static_cast<int>((packed >> shift) & ((std::uint64_t{1} << bits) - 1));
  };
  char text[40];
  int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", field(40, 14),
                             field(36, 4), field(31, 5), field(26, 5), field(20, 6), field(14, 6));
  const int kind = field(11, 2);
  if (kind == 0) {
    text[length++] = 'Z';
  } else {
    length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%c%02d:%02d",
                            kind == 2 ? '-' : '+', field(6, 5), field(0, 6));
  }
  return std::string(text, static_cast<size_t>(length));
}

CallerTally::CallerTally() : slots_(1024, 0) {}
CallerTally::~CallerTally() = default;
CallerTally::CallerTally(CallerTally&&) noexcept = default;
CallerTally& CallerTally::operator=(CallerTally&&) noexcept = default;

std::string_view CallerTally::NameAt(std::uint32_t at) const {
  const char* name = blocks_[at >> kBlockBits].get() + (at & (kBlock - 1));
  std::uint16_t length;
  std::memcpy(&length, name, sizeof length);
  return std::string_view(name + sizeof length, length);
}

std::string_view CallerTally::Caller(size_t i) const {
  return NameAt(records_[i].name);
}

std::uint32_t CallerTally::KeepName(std::string_view caller) {
  assert(caller.size() <= std::numeric_limits<std::uint16_t>::max());
  const size_t need = sizeof(std::uint16_t) + caller.size();
  if (blocks_.empty() || kBlock - used_ < need) {
    if (blocks_.size() == kMaxBlocks) throw std::bad_alloc();
    blocks_.push_back(std::make_unique<char[]>(kBlock));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  const auto length = static_cast<std::uint16_t>(caller.size());
  std::memcpy(at, &length, sizeof length);
  if (!caller.empty()) std::memcpy(at + sizeof length, caller.data(), caller.size());
  const auto name = static_cast<std::uint32_t>(((blocks_.size() - 1) << kBlockBits) | used_);
  used_ += need;
  return name;
}

void CallerTally::Grow() {
  std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (size_t r = 0; r < records_.size(); ++r) {
    size_t at = HashOf(NameAt(records_[r].name)) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = static_cast<std::uint32_t>(r + 1);
  }
  slots_ = std::move(slots);
}

void CallerTally::Add(std::string_view caller, std::string_view time) {
  assert(!slots_.empty());
  const size_t mask = slots_.size() - 1;
  size_t at = HashOf(caller) & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    Record& record = records_[slots_[at] - 1];
    if (NameAt(record.name) == caller) {
      if (record.uses < std::numeric_limits<std::uint32_t>::max()) ++record.uses;
      record.last = PackLogTime(time);
      return;
    }
  }
  if (records_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) throw std::bad_alloc();
  records_.push_back({KeepName(caller), 1, PackLogTime(time)});
  slots_[at] = static_cast<std::uint32_t>(records_.size());
  if (records_.size() * 4 > slots_.size() * 3) Grow();  // at most three quarters full
}

void CallerTally::Rank() {
  std::vector<std::uint32_t>().swap(slots_);
  std::sort(records_.begin(), records_.end(), [&](const Record& a, const Record& b) {
    if (a.uses != b.uses) return a.uses > b.uses;
    return NameAt(a.name) < NameAt(b.name);
  });
}

}  // namespace quorl
