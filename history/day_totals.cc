#include "history/day_totals.h"

#include <cerrno>
#include <charconv>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "history/log_entry.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

constexpr std::string_view kHead = "QUORL DAY TOTALS\n";
// How many of the log's bytes before the offset the file keeps, as hex.
constexpr size_t kMarkBytes = 32;

using Key = std::tuple<int, long, std::string>;  // day, door, door name as logged
using Totals = std::map<Key, long>;

struct TotalsFile {
  std::uint64_t offset = 0;
  std::string mark;  // hex of the log's bytes before the offset
  Totals totals;
};

// A totals file as read: its offset and mark, and its lines of totals, each
// of them checked.
struct ReadTotals {
  std::uint64_t offset = 0;
  std::string_view mark;
  std::string_view lines;
};

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

template <typename T>
bool ParseValue(std::string_view text, T* value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// The next blank-separated word of `line`, taken off it.
std::string_view Word(std::string_view& line) {
  const size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
  return word;
}

// Hands each line of totals to `total` (day, door, count, door name); false,
// and no more lines, at one that is not a line of totals.
template <typename Total>
bool ForEachTotal(std::string_view text, const Total& total) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    int day = 0;
    long door = 0, count = 0;
    if (!ParseValue(Word(line), &day) || !ParseValue(Word(line), &door) ||
        !ParseValue(Word(line), &count)) {
      return false;
    }
    total(day, door, count, line);
  }
  return true;
}

// The file, or nothing when it is not one (then the totals are rebuilt).
std::optional<ReadTotals> ParseTotals(std::string_view text) {
  if (!text.starts_with(kHead)) return std::nullopt;
  text.remove_prefix(kHead.size());
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view first = text.substr(0, end);
  ReadTotals file;
  if (!ParseValue(Word(first), &file.offset)) return std::nullopt;
  file.mark = first;
  file.lines = text.substr(end + 1);
  if (!ForEachTotal(file.lines, [](int, long, long, std::string_view) {})) return std::nullopt;
  return file;
}

std::string TotalsText(const TotalsFile& file) {
  std::string text(kHead);
  text += std::to_string(file.offset) + ' ' + file.mark + '\n';
  for (const auto& [key, count] : file.totals) {
    text += std::to_string(std::get<0>(key)) + ' ' + std::to_string(std::get<1>(key)) + ' ' +
            std::to_string(count) + ' ' + std::get<2>(key) + '\n';
  }
  return text;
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

// Counts the whole lines of the log from `offset` into `tail`; returns the
// offset after the last whole line.
std::uint64_t CountLines(ReadableFile& log, std::uint64_t offset, Totals& tail,
                         const std::string& path) {
  constexpr size_t kBlock = 64 * 1024;
  LogFields fields;
  std::string carry;
  std::uint64_t at = offset, whole = offset;
  for (;;) {
    std::string block = ReadAt(log, at, kBlock, path);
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
        if (!entry->IsSessionEnd() && entry->name.find_first_of("\r\n") == std::string_view::npos) {
          tail[{entry->day, entry->door, std::string(entry->name)}] += 1;
        }
      }
      carry.clear();
    }
    carry.append(block, start, std::string::npos);
  }
  return whole;
}

void CountTotal(int day, long door, long count, std::string_view name, DoorUses& uses) {
  LogEntry entry;
  entry.day = day;
  entry.door = door;
  entry.name = name;
  uses.Count(entry, count);
}

void CountTotals(const Totals& totals, DoorUses& uses) {
  for (const auto& [key, count] : totals) {
    LogEntry entry;
    entry.day = std::get<0>(key);
    entry.door = std::get<1>(key);
    entry.name = std::get<2>(key);
    uses.Count(entry, count);
  }
}

}  // namespace

std::string DayTotalsPath(const std::string& log_path) {
  return log_path + ".days";
}

void CountFromDayTotals(Host& host, const std::string& log_path, DoorUses& uses,
                        size_t tail_limit) {
  std::unique_ptr<ReadableFile> log;
  if (int err = host.OpenFile(log_path, &log)) {
    if (err == ENOENT) return;  // no log: no uses
    FailToRead(host, err, log_path, log_path);
  }
  const std::string path = DayTotalsPath(log_path);
  std::string text;
  std::optional<ReadTotals> file;
  if (host.ReadFile(path, &text) == 0) file = ParseTotals(text);
  if (file && (file->offset > log->Size() || MarkAt(*log, file->offset, log_path) != file->mark)) {
    file.reset();  // stale
  }
  Totals tail;
  const std::uint64_t from = file ? file->offset : 0;
  const std::uint64_t whole = CountLines(*log, from, tail, log_path);
  if (file && whole - from <= tail_limit) {
    // The common run: the totals counted straight from the file's text.
    ForEachTotal(file->lines, [&](int day, long door, long count, std::string_view name) {
      CountTotal(day, door, count, name, uses);
    });
    CountTotals(tail, uses);
    return;
  }
  // Rebuilt, or the tail grown long: the file is written anew.
  TotalsFile rewritten;
  if (file) {
    ForEachTotal(file->lines, [&](int day, long door, long count, std::string_view name) {
      rewritten.totals[{day, door, std::string(name)}] += count;
    });
  }
  for (const auto& [key, count] : tail) rewritten.totals[key] += count;
  rewritten.offset = whole;
  rewritten.mark = MarkAt(*log, whole, log_path);
  try {
    ReplaceFile(host, path, path, [&](TextWriter& out) { out.Write(TotalsText(rewritten)); });
  } catch (const FatalError&) {
    // Rebuilt next time; the counts here are whole all the same.
  }
  CountTotals(rewritten.totals, uses);
}

}  // namespace quorl
