// Callers with their plays, each with its uses and the time of its last play
// (quorlstat --door, --callers, the callers bulletin and the web page's
// callers), held compactly. A caller is a person, not a spelling: names are
// the same caller when they are the same but for case (the fold of
// display/cp437.h), shown in the spelling of their latest play. a board's log may name a
// million callers or more. A caller costs its name, 2 bytes, a record of 16
// bytes and up to 16 bytes of hash table (the name's hash kept beside its
// record's index, so that a search touches no other record): a million
// callers of 13-byte names about 48 MB. Names are kept in blocks of 1 MB that
// never move.
#ifndef QUORL_HISTORY_CALLER_TALLY_H_
#define QUORL_HISTORY_CALLER_TALLY_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// A time as the log writes it (IsLogTime) in 8 bytes, and back to its text.
std::uint64_t PackLogTime(std::string_view time);
std::string LogTimeOfPacked(std::uint64_t packed);

class CallerTally {
 public:
  CallerTally();
  ~CallerTally();
  CallerTally(CallerTally&&) noexcept;
  CallerTally& operator=(CallerTally&&) noexcept;

  // One more play by `caller` (UTF-8, as logged; at most 65,535 bytes) at
  // `time` (IsLogTime), `later` than those added before (a log read from its
  // start) or earlier (read from its end). The caller's last play is the
  // latest so, and its spelling the caller's.
  void Add(std::string_view caller, std::string_view time, bool later = true);
  // `count` plays by `caller`, the last of them at `time` (IsLogTime): the
  // caller's spelling and last play when no later one was added.
  void AddPlays(std::string_view caller, long count, std::string_view time);
  // Puts the callers in order, most uses first, ties by name (byte by byte,
  // without regard to case), and lets the hash table go: nothing is added
  // after. With `keep`, only the callers it keeps are ranked.
  void Rank(const std::function<bool(std::string_view caller)>& keep = {});

  // The callers ranked (before Rank, all of them, in no order).
  size_t size() const { return ranked_ ? order_.size() : records_.size(); }
  std::string_view Caller(size_t i) const;
  long Uses(size_t i) const { return Ranked(i).uses; }
  std::string LastPlay(size_t i) const { return LogTimeOfPacked(Ranked(i).last); }
  // The uses of all callers ranked together.
  long TotalUses() const { return totalUses_; }

 private:
  struct Record {
    std::uint32_t name;  // where the name is: its length (2 bytes), then its bytes
    std::uint32_t uses;
    std::uint64_t last;  // PackLogTime
  };
  const Record& Ranked(size_t i) const;
  std::string_view NameAt(std::uint32_t at) const;
  char* NameBytes(std::uint32_t at);  // the name's own bytes, after its length
  std::uint32_t KeepName(std::string_view caller);
  void Grow();
  // The record of `caller` (hash `hash`), or where it goes: its slot.
  size_t SlotOf(std::string_view caller, std::uint32_t hash) const;

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;  // bytes used in the last block
  std::vector<Record> records_;
  std::vector<std::uint32_t> order_;  // the records in ranked order, once ranked
  std::vector<std::uint64_t> slots_;  // the folded name's hash, record index + 1; 0 is free
  bool ranked_ = false;
  long totalUses_ = 0;
};

}  // namespace quorl

#endif  // QUORL_HISTORY_CALLER_TALLY_H_
