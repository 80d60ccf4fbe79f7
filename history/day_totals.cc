#include "history/day_totals.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "display/cp437.h"
#include "history/log_entry.h"
#include "history/periods.h"
#include "util/byte_scan.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

constexpr std::string_view kHead = "QUORL DAY TOTALS 2\n";
// How many of the log's bytes before the offset the file keeps, as hex.
constexpr size_t kMarkBytes = 32;
// A line's check: a blank and 8 hex digits at its end.
constexpr size_t kCheckBytes = 9;

using Key = std::tuple<int, long, std::string>;  // day, door, door name as logged
using Totals = std::map<Key, long>;

struct TotalsFile {
  std::uint64_t offset = 0;
  std::string mark;  // hex of the log's bytes before the offset
  Totals totals;
};

// The check of a line's bytes (without its check) at `place`, the line's
// start counted from the first line of totals: a hash of the place and the
// bytes, so that a line is whole only where it was written, neither moved
// nor copied. The bytes are taken 8 at a time in the machine's order (a
// file carried to a machine of the other order is rebuilt there).
std::uint32_t LineCheck(std::uint64_t place, std::string_view bytes) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  const auto mix = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 32);
  };
  std::uint64_t hash = mix(place * kMultiplier, bytes.size());
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    hash = mix(hash, word);
  }
  if (i < bytes.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, bytes.size() - i);
    hash = mix(hash, word);
  }
  hash = (hash ^ (hash >> 29)) * kMultiplier;
  return static_cast<std::uint32_t>(hash >> 32);
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// Each byte's two lowercase hex digits.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
  constexpr char kDigits[] = "0123456789abcdef";
  std::array<std::array<char, 2>, 256> pairs{};
  for (int b = 0; b < 256; ++b) pairs[b] = {kDigits[b >> 4], kDigits[b & 15]};
  return pairs;
}();

// The check's 8 hex digits, most significant first.
void PutCheck(char* out, std::uint32_t check) {
  for (int i = 0; i < 4; ++i) {
    std::memcpy(out + 2 * i, kHexPairs[(check >> (24 - 8 * i)) & 0xFF].data(), 2);
  }
}

void AppendCheck(std::string& text, std::uint32_t check) {
  char digits[9] = {' '};
  PutCheck(digits + 1, check);
  text.append(digits, sizeof digits);
}

// Whether the line [start, end) (its line end not in it) ends in the check
// of its other bytes at `place`.
bool IsWholeLine(const char* start, const char* end, std::uint64_t place) {
  if (end - start < static_cast<std::ptrdiff_t>(kCheckBytes) + 1) return false;
  const char* const blank = end - kCheckBytes;
  if (*blank != ' ') return false;
  char expected[8];
  PutCheck(expected, LineCheck(place, std::string_view(start, static_cast<size_t>(blank - start))));
  return std::memcmp(expected, blank + 1, sizeof expected) == 0;
}

// The number at `p` (digits, a minus sign before them allowed) and the blank
// after it: where they end, or nullptr for anything else, or a number
// outside T.
template <typename T>
const char* NumberAndBlankAt(const char* p, const char* end, T* value) {
  const bool negative = p != end && *p == '-';
  const char* const digits = negative ? p + 1 : p;
  // At most 18 digits, which no long long overflows: a 19th is no blank.
  const char* const last = end - digits > 18 ? digits + 18 : end;
  long long number = 0;
  const char* q = digits;
  for (; q != last && static_cast<unsigned char>(*q - '0') < 10; ++q) {
    number = number * 10 + (*q - '0');
  }
  if (q == digits || q == end || *q != ' ') return nullptr;
  if (negative) number = -number;
  if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
    return nullptr;
  }
  *value = static_cast<T>(number);
  return q + 1;
}

// The same, moving `p` past them; false where NumberAndBlankAt gives nullptr.
template <typename T>
bool NumberAndBlank(const char*& p, const char* end, T* value) {
  const char* const after = NumberAndBlankAt(p, end, value);
  if (after == nullptr) return false;
  p = after;
  return true;
}

// The first bytes of a line, up to 8 of them, to tell a line that begins as
// another does with one comparison: `mask` keeps the first `length` bytes.
struct LineStart {
  std::uint64_t bytes = 0;
  std::uint64_t mask = 0;
  size_t length = 0;

  static std::uint64_t Load(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
  }
  // `kept` (1 to 8) bytes at `p`, of which 8 can be read.
  void Keep(const char* p, size_t kept) {
    unsigned char mask_bytes[8] = {};
    std::memset(mask_bytes, 0xFF, kept);
    std::memcpy(&mask, mask_bytes, sizeof mask);
    bytes = Load(p) & mask;
    length = kept;
  }
  // True when the 8 bytes at `p` begin with the kept ones.
  bool Begins(const char* p) const { return length != 0 && (Load(p) & mask) == bytes; }
};

// A line of totals: the day, the door, the count and the door's name.
struct Total {
  int day = 0;
  long door = 0;
  long count = 0;
  std::string_view name;
};

// A totals file's head: its offset and mark, and where its lines start.
struct ReadTotals {
  std::uint64_t offset = 0;
  std::string mark;
  size_t linesStart = 0;        // where the lines of totals start in the file
  std::uint64_t linesBytes = 0;  // and the bytes they take, to the file's end
};

// Hands each line of totals in `text` (its first byte at `place` of the
// lines) of a day from `first_day` on to `count`; false, and no more lines,
// at one whose check is not its own, that is not a line of totals, whose
// count is not at least 1, or that is of a day before `last_day`'s, the day
// of the line before it (of a line of an earlier day only the day is read).
template <typename Count>
bool ForEachTotal(std::string_view text, std::uint64_t place, int first_day, int& last_day,
                  const Count& count) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // The last line's day and its blank as they are written, once a day of at
  // most 7 digits is read here: most lines begin with the same, and their
  // day is not read again.
  LineStart day_start;
  while (p != end) {
    const char* const line_end = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (line_end == nullptr) return false;
    if (!IsWholeLine(p, line_end, place + static_cast<std::uint64_t>(p - text.data()))) {
      return false;
    }
    Total total;
    if (line_end - p > 8 && day_start.Begins(p)) {
      total.day = last_day;
      p += day_start.length;
    } else {
      const char* const after = NumberAndBlankAt(p, line_end, &total.day);
      if (after == nullptr || total.day < last_day) return false;
      last_day = total.day;
      if (after - p <= 8 && line_end - p > 8) {
        day_start.Keep(p, static_cast<size_t>(after - p));
      } else {
        day_start = LineStart();
      }
      p = after;
    }
    if (total.day < first_day) {  // a day before those counted: passed over
      p = line_end + 1;
      continue;
    }
    const char* const name_end = line_end - kCheckBytes;
    const char* const count_at = NumberAndBlankAt(p, name_end, &total.door);
    const char* const name = count_at ? NumberAndBlankAt(count_at, name_end, &total.count) : nullptr;
    if (name == nullptr || total.count < 1) return false;
    total.name = std::string_view(name, static_cast<size_t>(name_end - name));
    count(total);
    p = line_end + 1;
  }
  return true;
}

// The bytes of totals read at once.
constexpr size_t kTotalsBlock = 64 * 1024;

// Hands each line of totals in `file` from `start` up to `stop` (a line's
// start, or the file's end) of a day from `first_day` on to `count`, read a
// block at a time (`last_day` as ForEachTotal takes it); false, and no more
// lines, at one that is not a line of totals, at a line out of day order, at
// a last line without its line end, or when a read fails. The lines of
// totals start at `lines_start`.
template <typename Count>
bool ForEachTotalIn(ReadableFile& file, size_t lines_start, size_t start, size_t stop,
                    int first_day, int& last_day, char* block, size_t block_size,
                    const Count& count) {
  if (start < lines_start || file.Seek(start) != 0) return false;
  std::string carry;  // a line that the last block cut
  for (size_t at = start;;) {
    size_t got = 0;
    if (at < stop && file.Read(block, std::min(block_size, stop - at), &got) != 0) return false;
    if (got == 0) return carry.empty();
    const std::uint64_t place = at - lines_start;  // of the block's first byte
    at += got;
    const std::string_view text(block, got);
    const size_t last_lf = text.rfind('\n');
    if (last_lf == std::string_view::npos) {
      carry.append(text);
      continue;
    }
    size_t from = 0;
    if (!carry.empty()) {
      from = text.find('\n') + 1;
      carry.append(text.substr(0, from));
      if (!ForEachTotal(carry, place - (carry.size() - from), first_day, last_day, count)) {
        return false;
      }
      carry.clear();
    }
    if (!ForEachTotal(text.substr(from, last_lf + 1 - from), place + from, first_day, last_day,
                      count)) {
      return false;
    }
    carry.assign(text.substr(last_lf + 1));
  }
}

// Where to start reading the lines of totals of `file` (its lines from
// `lines_start` on) to find every line of a day from `first_day` on, passing
// over few lines of earlier days: the lines are in day order, so the place
// is found by halving. The start of a line, `lines_start` at worst; nothing
// when a line looked at is not a line of totals.
std::optional<size_t> StartOfDay(ReadableFile& file, size_t lines_start, int first_day) {
  constexpr size_t kClose = 1024;  // near enough to read on from
  constexpr size_t kLook = 512;    // bytes read at each halving
  char look[kLook];
  size_t low = lines_start;  // a line's start, only lines of earlier days before it
  size_t high = file.Size();
  while (high > low && high - low > kClose) {
    const size_t middle = low + (high - low) / 2;
    size_t got = 0;
    if (file.Seek(middle) != 0 || file.Read(look, kLook, &got) != 0) return std::nullopt;
    const char* const end = look + got;
    const char* const lf = static_cast<const char*>(std::memchr(look, '\n', got));
    const size_t line = lf == nullptr ? high : middle + static_cast<size_t>(lf + 1 - look);
    if (line >= high) {  // no line starts in what was read
      high = middle;
      continue;
    }
    const char* const line_end =
        static_cast<const char*>(std::memchr(lf + 1, '\n', static_cast<size_t>(end - lf - 1)));
    if (line_end == nullptr) {  // the line runs past what was read
      high = middle;
      continue;
    }
    const char* p = lf + 1;
    int day = 0;
    if (!IsWholeLine(p, line_end, line - lines_start) || !NumberAndBlank(p, line_end, &day)) {
      return std::nullopt;
    }
    if (day < first_day) {
      low = line;
    } else {
      high = middle;
    }
  }
  return low;
}

// The start of a line of `text` from `from` on (a line's start, of a day
// before `first_day`), with only lines of earlier days before it and few
// after it, found by halving as StartOfDay finds it in a file (`place` the
// place of the text's first byte among the lines): `from` at worst.
size_t StartOfDayIn(std::string_view text, std::uint64_t place, size_t from, int first_day) {
  constexpr size_t kClose = 256;  // near enough to read on from
  size_t low = from;
  size_t high = text.size();
  while (high - low > kClose) {
    const size_t middle = low + (high - low) / 2;
    const size_t line = text.find('\n', middle) + 1;  // 0 when there is none
    const size_t line_end =
        line == 0 || line >= high ? std::string_view::npos : text.find('\n', line);
    if (line_end == std::string_view::npos) {  // no whole line starts there
      high = middle;
      continue;
    }
    const char* p = text.data() + line;
    int day = 0;
    // Not a whole line of totals: read from `low` on, where the count
    // refuses it.
    if (!IsWholeLine(p, text.data() + line_end, place + line) ||
        !NumberAndBlank(p, text.data() + line_end, &day)) {
      return low;
    }
    if (day < first_day) {
      low = line;
    } else {
      high = middle;
    }
  }
  return low;
}

// Reads `length` bytes of `file` at `offset` into `bytes`; false when it
// cannot.
bool ReadExactly(ReadableFile& file, size_t offset, char* bytes, size_t length) {
  if (file.Seek(offset) != 0) return false;
  for (size_t have = 0; have < length;) {
    size_t got = 0;
    if (file.Read(bytes + have, length - have, &got) != 0 || got == 0) return false;
    have += got;
  }
  return true;
}

// Hands each line of totals of `file` (its lines from `lines_start` on) of a
// day from `first_day` on to `count`, as ForEachTotalIn does, reading few
// lines of earlier days. The file's last block is read first, a piece at a
// time from its end: the days counted are mostly the last ones, and once the
// first line that starts in what was read is of an earlier day, every line
// to count is there. Else the first line of a day counted is found by
// halving, and the lines before the block are read on from there.
template <typename Count>
bool ForEachTotalFrom(ReadableFile& file, size_t lines_start, int first_day, const Count& count) {
  constexpr size_t kPiece = 16 * 1024;
  const size_t size = file.Size();
  if (size < lines_start) return false;
  const size_t capacity = std::min(size - lines_start, kTotalsBlock);
  const std::unique_ptr<char[]> block(new char[capacity]);
  char* const block_end = block.get() + capacity;
  for (size_t have = 0;;) {
    const size_t piece = std::min(kPiece, capacity - have);
    if (!ReadExactly(file, size - have - piece, block_end - have - piece, piece)) return false;
    have += piece;
    const std::string_view text(block_end - have, have);
    const bool whole = size - have == lines_start;
    // The first line that starts in what was read, and its day.
    const size_t from = whole ? 0 : text.find('\n') + 1;  // 0 when none starts in it
    const size_t from_end =
        whole || from != 0 ? text.find('\n', from) : std::string_view::npos;
    const std::uint64_t place = size - have - lines_start;  // of the text's first byte
    int day = 0;
    const char* p = text.data() + from;
    const bool looked = from_end != std::string_view::npos &&
                        IsWholeLine(p, text.data() + from_end, place + from) &&
                        NumberAndBlank(p, text.data() + from_end, &day);
    int last_day = INT_MIN;
    if (looked && day < first_day) {
      const size_t start = StartOfDayIn(text, place, from, first_day);
      return ForEachTotal(text.substr(start), place + start, first_day, last_day, count);
    }
    if (whole) return ForEachTotal(text, place, first_day, last_day, count);
    if (have < capacity) continue;
    const std::optional<size_t> start = StartOfDay(file, lines_start, first_day);
    if (!start) return false;
    const size_t split = size - have + from;  // the block's first line
    if (!looked || *start > split) {
      return ForEachTotalIn(file, lines_start, *start, size, first_day, last_day, block.get(),
                            capacity, count);
    }
    // The block's lines, then those before it into the same bytes: the
    // counts do not depend on the order, and the day order is checked
    // across the two.
    if (!ForEachTotal(text.substr(from), place + from, first_day, last_day, count)) return false;
    int last_day_before = INT_MIN;
    return ForEachTotalIn(file, lines_start, *start, split, first_day, last_day_before,
                          block.get(), capacity, count) &&
           last_day_before <= day;
  }
}

// The place whose check the head line carries: no line's.
constexpr std::uint64_t kHeadPlace = ~std::uint64_t{0};

// The file's offset and mark, and where its lines of totals start and how
// many bytes they take; nothing when it is not a totals file of this form
// with a whole head (then the totals are rebuilt).
std::optional<ReadTotals> ReadTotalsHead(ReadableFile& file,
                                         std::string_view marker = kHead) {
  // The head line: the offset and the bytes (at most 20 digits each), the
  // mark and the check, with blanks between them.
  std::string head(marker.size() + 20 + 1 + 2 * kMarkBytes + 1 + 20 + kCheckBytes + 1, '\0');
  size_t have = 0;
  while (have < head.size()) {
    size_t got = 0;
    if (file.Read(head.data() + have, head.size() - have, &got) != 0) return std::nullopt;
    if (got == 0) break;
    have += got;
  }
  std::string_view text(head.data(), have);
  if (!text.starts_with(marker)) return std::nullopt;
  text.remove_prefix(marker.size());
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const char* p = text.data();
  const char* const line_end = p + end;
  if (!IsWholeLine(p, line_end, kHeadPlace)) return std::nullopt;
  long long offset = 0;
  if (!NumberAndBlank(p, line_end, &offset) || offset < 0) return std::nullopt;
  const char* const blank = static_cast<const char*>(std::memchr(p, ' ', line_end - p));
  if (blank == nullptr) return std::nullopt;
  ReadTotals totals;
  totals.mark = std::string(p, static_cast<size_t>(blank - p));
  p = blank + 1;
  long long bytes = 0;
  if (!NumberAndBlank(p, line_end, &bytes) || bytes < 0 || p != line_end - (kCheckBytes - 1)) {
    return std::nullopt;
  }
  totals.offset = static_cast<std::uint64_t>(offset);
  totals.linesStart = marker.size() + end + 1;
  totals.linesBytes = static_cast<std::uint64_t>(bytes);
  return totals;
}

// Ends the line of `lines` begun at `start` with its check and line end.
void EndLine(std::string& lines, size_t start) {
  AppendCheck(lines, LineCheck(start, std::string_view(lines).substr(start)));
  lines += '\n';
}

// A totals file of `lines` (each ended by EndLine): the marker and the head.
std::string FileText(std::string_view marker, std::uint64_t offset, const std::string& mark,
                     const std::string& lines) {
  std::string text(marker);
  const size_t head = text.size();
  text += std::to_string(offset) + ' ' + mark + ' ' + std::to_string(lines.size());
  AppendCheck(text, LineCheck(kHeadPlace, std::string_view(text).substr(head)));
  text += '\n';
  return text + lines;
}

std::string TotalsText(const TotalsFile& file) {
  std::string lines;
  for (const auto& [key, count] : file.totals) {
    const size_t start = lines.size();
    lines += std::to_string(std::get<0>(key)) + ' ' + std::to_string(std::get<1>(key)) + ' ' +
             std::to_string(count) + ' ' + std::get<2>(key);
    EndLine(lines, start);
  }
  return FileText(kHead, file.offset, file.mark, lines);
}

// Reads `size` bytes at `offset`; fewer at the file's end.
std::string ReadAt(ReadableFile& log, std::uint64_t offset, size_t size, const std::string& path) {
  std::string bytes(size, '\0');
  if (int err = log.Seek(static_cast<size_t>(offset))) {
    FailOnFile(err, FileOp::kRead, site::kOpenForReading, path, path);
  }
  size_t have = 0;
  while (have < size) {
    size_t got = 0;
    if (int err = log.Read(bytes.data() + have, size - have, &got)) {
      FailOnFile(err, FileOp::kRead, site::kOpenForReading, path, path);
    }
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  return bytes;
}

std::string MarkAt(ReadableFile& log, std::uint64_t offset, const std::string& path) {
  const size_t size = static_cast<size_t>(std::min<std::uint64_t>(offset, kMarkBytes));
  return Hex(ReadAt(log, offset - size, size, path));
}

// Hands each use in the whole lines of the log from `offset` on to `count`;
// returns the offset after the last whole line.
template <typename Count>
std::uint64_t CountLines(ReadableFile& log, std::uint64_t offset, const std::string& path,
                         const Count& count) {
  constexpr size_t kBlock = 64 * 1024;
  LogFields fields;
  std::string carry;
  std::uint64_t at = offset, whole = offset;
  for (;;) {
    // No larger than what is left: a tail of a few lines is read into a
    // page or two, not a zeroed 64 KB.
    const std::uint64_t left = log.Size() > at ? log.Size() - at : 0;
    std::string block =
        ReadAt(log, at, static_cast<size_t>(std::min<std::uint64_t>(kBlock, left)), path);
    if (block.empty()) break;
    at += block.size();
    size_t start = 0;
    for (size_t lf; (lf = block.find('\n', start)) != std::string::npos; start = lf + 1) {
      std::string_view line(block.data() + start, lf - start);
      if (!carry.empty()) {
        carry.append(line);
        line = carry;
      }
      whole += line.size() + 1;
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (std::optional<LogEntry> entry = ParseLogRecord(line, fields)) {
        // A door session's end is no use.
        if (!entry->IsSessionEnd() && !HasLineEnd(entry->name)) {
          count(*entry);
        }
      }
      carry.clear();
    }
    carry.append(block, start, std::string::npos);
  }
  return whole;
}

// Counts the whole lines of the log from `offset` into `tail`; returns the
// offset after the last whole line.
std::uint64_t CountLines(ReadableFile& log, std::uint64_t offset, Totals& tail,
                         const std::string& path) {
  return CountLines(log, offset, path, [&](const LogEntry& entry) {
    tail[{entry.day, entry.door, std::string(entry.name)}] += 1;
  });
}

void CountTotals(const Totals& totals, DoorUses& uses) {
  for (const auto& [key, count] : totals) {
    uses.CountDayTotal(std::get<0>(key), std::get<1>(key), std::get<2>(key), count);
  }
}

}  // namespace

std::string DayTotalsPath(const std::string& log_path) {
  return log_path + ".days";
}

namespace {

// Writes the totals file at `path` anew; the error when it cannot.
std::optional<FatalError> WriteTotals(Host& host, const std::string& path,
                                      const TotalsFile& totals) {
  try {
    ReplaceFile(host, path, path, [&](TextWriter& out) { out.Write(TotalsText(totals)); });
  } catch (const FatalError& error) {
    return error;
  }
  return std::nullopt;
}

// The totals of the whole log, counted line by line.
TotalsFile TotalsOfLog(ReadableFile& log, const std::string& log_path) {
  TotalsFile totals;
  totals.offset = CountLines(log, 0, totals.totals, log_path);
  totals.mark = MarkAt(log, totals.offset, log_path);
  return totals;
}

}  // namespace

std::optional<FatalError> CountFromDayTotals(Host& host, const std::string& log_path,
                                             DoorUses& uses, int first_day, size_t tail_limit) {
  std::unique_ptr<ReadableFile> log;
  if (int err = host.OpenFile(log_path, &log)) {
    if (err == ENOENT) return std::nullopt;  // no log: no uses
    FailToRead(host, err, log_path, log_path);
  }
  const std::string path = DayTotalsPath(log_path);
  std::unique_ptr<ReadableFile> days;
  std::optional<ReadTotals> file;
  if (host.OpenFile(path, &days) == 0) file = ReadTotalsHead(*days);
  if (file && (days->Size() - file->linesStart != file->linesBytes ||
               file->offset > log->Size() || MarkAt(*log, file->offset, log_path) != file->mark)) {
    file.reset();  // stale, or not the file that was written
  }
  const std::uint64_t from = file ? file->offset : 0;
  if (file && log->Size() - from <= tail_limit) {
    // The common run: the log's tail and the lines of the days counted,
    // straight from the files' text, into a copy of the uses that is kept
    // when every line of totals read is whole.
    DoorUses counted = uses;
    CountLines(*log, from, log_path, [&](const LogEntry& entry) { counted.Count(entry); });
    if (ForEachTotalFrom(*days, file->linesStart, first_day, [&](const Total& total) {
          counted.CountDayTotal(total.day, total.door, total.name, total.count);
        })) {
      uses = std::move(counted);
      return std::nullopt;
    }
    file.reset();  // damaged: counted again from the log
  }
  TotalsFile rewritten;
  bool rebuilt = !file;
  if (file) {
    // The tail grown long: added to the totals, which are read whole.
    int last_day = INT_MIN;
    const std::unique_ptr<char[]> block(new char[kTotalsBlock]);
    rebuilt = !ForEachTotalIn(*days, file->linesStart, file->linesStart, days->Size(), INT_MIN,
                              last_day, block.get(), kTotalsBlock, [&](const Total& total) {
                                rewritten.totals[{total.day, total.door,
                                                  std::string(total.name)}] += total.count;
                              });
    if (!rebuilt) {
      rewritten.offset = CountLines(*log, from, rewritten.totals, log_path);
      rewritten.mark = MarkAt(*log, rewritten.offset, log_path);
    }
  }
  // A line of totals damaged, wherever it is, or no totals to trust: all
  // anew from the log.
  if (rebuilt) rewritten = TotalsOfLog(*log, log_path);
  // Closed before it is replaced: a system may refuse to replace an open file.
  days.reset();
  std::optional<FatalError> unwritten = WriteTotals(host, path, rewritten);
  CountTotals(rewritten.totals, uses);
  return unwritten;
}

namespace {

constexpr std::string_view kCallersHead = "QUORL CALLER TOTALS 1\n";

// A caller's plays of a door as the callers' totals keep them: the key is
// the door, its name as logged and the caller's name folded.
struct CallerPlays {
  long count = 0;
  std::string lastTime;  // the last play's time, as logged
  std::string caller;    // as the last play spells it
};
using CallerKey = std::tuple<long, std::string, std::string>;
using CallerTotals = std::map<CallerKey, CallerPlays>;

// Reads a line of callers' totals (without its check):
//   DOOR COUNT NAME_BYTES NAME TIME CALLER
// false for anything else, a count below 1 or a time that is none.
bool ParseCallerTotal(std::string_view line, CallerTotal& total) {
  const char* p = line.data();
  const char* const end = p + line.size();
  long bytes = 0;
  if (!NumberAndBlank(p, end, &total.door) || !NumberAndBlank(p, end, &total.count) ||
      total.count < 1 || !NumberAndBlank(p, end, &bytes) || bytes < 0 ||
      end - p < bytes + 1 || p[bytes] != ' ') {
    return false;
  }
  total.name = std::string_view(p, static_cast<size_t>(bytes));
  p += bytes + 1;
  const char* const blank = static_cast<const char*>(std::memchr(p, ' ', end - p));
  if (blank == nullptr) return false;
  total.lastTime = std::string_view(p, static_cast<size_t>(blank - p));
  if (!IsLogTime(total.lastTime)) return false;
  const std::optional<Date> date = ParseIsoDate(total.lastTime.substr(0, 10));
  if (!date) return false;
  total.lastDay = DayNumber(*date);
  total.caller = std::string_view(blank + 1, static_cast<size_t>(end - blank - 1));
  return true;
}

// Hands each line of `lines` (a file's lines of totals, whole), without its
// check, to `each`; false at a line whose check is not its own, a last line
// without its line end, or one that `each` refuses.
template <typename Each>
bool ForEachCheckedLine(std::string_view lines, const Each& each) {
  for (size_t at = 0; at < lines.size();) {
    const size_t lf = lines.find('\n', at);
    if (lf == std::string_view::npos) return false;
    const char* const start = lines.data() + at;
    if (!IsWholeLine(start, lines.data() + lf, at)) return false;
    if (!each(std::string_view(start, lf - at - kCheckBytes))) return false;
    at = lf + 1;
  }
  return true;
}

void AddCallerPlay(CallerTotals& totals, long door, std::string_view name,
                   std::string_view caller, long count, std::string_view time) {
  CallerPlays& plays = totals[{door, std::string(name), CaseFoldedGlyphs(caller)}];
  plays.count += count;
  plays.lastTime.assign(time);
  plays.caller.assign(caller);
}

std::string CallerTotalsText(const CallerTotals& totals, std::uint64_t offset,
                             const std::string& mark) {
  std::string lines;
  for (const auto& [key, plays] : totals) {
    const size_t start = lines.size();
    const std::string& name = std::get<1>(key);
    lines += std::to_string(std::get<0>(key)) + ' ' + std::to_string(plays.count) + ' ' +
             std::to_string(name.size()) + ' ' + name + ' ' + plays.lastTime + ' ' + plays.caller;
    EndLine(lines, start);
  }
  return FileText(kCallersHead, offset, mark, lines);
}

}  // namespace

std::string CallerTotalsPath(const std::string& log_path) {
  return log_path + ".callers";
}

std::optional<FatalError> CountFromCallerTotals(
    Host& host, const std::string& log_path, const std::function<void(const CallerTotal&)>& total,
    const std::function<void(const LogEntry&)>& tail, size_t tail_limit) {
  std::unique_ptr<ReadableFile> log;
  if (int err = host.OpenFile(log_path, &log)) {
    if (err == ENOENT) return std::nullopt;  // no log: no plays
    FailToRead(host, err, log_path, log_path);
  }
  const std::string path = CallerTotalsPath(log_path);
  std::unique_ptr<ReadableFile> file;
  std::optional<ReadTotals> head;
  if (host.OpenFile(path, &file) == 0) head = ReadTotalsHead(*file, kCallersHead);
  if (head && (file->Size() - head->linesStart != head->linesBytes ||
               head->offset > log->Size() || MarkAt(*log, head->offset, log_path) != head->mark)) {
    head.reset();  // stale, or not the file that was written
  }
  // The lines, every one checked before any is believed.
  std::string lines;
  if (head) {
    lines.resize(static_cast<size_t>(head->linesBytes));
    CallerTotal one;
    if (!ReadExactly(*file, head->linesStart, lines.data(), lines.size()) ||
        !ForEachCheckedLine(lines, [&](std::string_view line) {
          return ParseCallerTotal(line, one);
        })) {
      head.reset();  // damaged: counted again from the log
    }
  }
  if (head && log->Size() - head->offset <= tail_limit) {
    // The common run: the totals, then the log's tail.
    ForEachCheckedLine(lines, [&](std::string_view line) {
      CallerTotal one;
      ParseCallerTotal(line, one);
      total(one);
      return true;
    });
    CountLines(*log, head->offset, log_path, tail);
    return std::nullopt;
  }
  // Rebuilt, or the tail grown long: the file is written anew.
  CallerTotals totals;
  if (head) {
    ForEachCheckedLine(lines, [&](std::string_view line) {
      CallerTotal one;
      ParseCallerTotal(line, one);
      AddCallerPlay(totals, one.door, one.name, one.caller, one.count, one.lastTime);
      return true;
    });
  }
  std::string().swap(lines);
  file.reset();  // closed before it is replaced, as the day totals are
  const std::uint64_t offset =
      CountLines(*log, head ? head->offset : 0, log_path, [&](const LogEntry& entry) {
        AddCallerPlay(totals, entry.door, entry.name, entry.caller, 1, entry.time);
      });
  std::optional<FatalError> unwritten;
  try {
    ReplaceFile(host, path, path, [&](TextWriter& out) {
      out.Write(CallerTotalsText(totals, offset, MarkAt(*log, offset, log_path)));
    });
  } catch (const FatalError& error) {
    unwritten = error;
  }
  for (const auto& [key, plays] : totals) {
    CallerTotal one;
    one.door = std::get<0>(key);
    one.name = std::get<1>(key);
    one.count = plays.count;
    one.lastTime = plays.lastTime;
    one.lastDay = DayNumber(*ParseIsoDate(std::string_view(plays.lastTime).substr(0, 10)));
    one.caller = plays.caller;
    total(one);
  }
  return unwritten;
}

void RebuildDayTotals(Host& host, const std::string& log_path) {
  const std::string path = DayTotalsPath(log_path);
  std::unique_ptr<ReadableFile> log;
  if (int err = host.OpenFile(log_path, &log)) {
    if (err != ENOENT) FailToRead(host, err, log_path, log_path);
    // No log: no totals either.
    if (int gone = host.Remove(path); gone != 0 && gone != ENOENT) {
      FailOnFile(gone, FileOp::kWrite, site::kCreateForWriting, path, path);
    }
    return;
  }
  if (std::optional<FatalError> unwritten = WriteTotals(host, path, TotalsOfLog(*log, log_path))) {
    throw *unwritten;
  }
  // The callers' totals are counted anew when next asked for.
  const std::string callers = CallerTotalsPath(log_path);
  if (int gone = host.Remove(callers); gone != 0 && gone != ENOENT) {
    FailOnFile(gone, FileOp::kWrite, site::kCreateForWriting, callers, callers);
  }
}

}  // namespace quorl
