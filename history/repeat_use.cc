#include "history/repeat_use.h"

#include <cassert>

#include "board/caller_name.h"
#include "display/cp437.h"
#include "history/log_entry.h"
#include "history/log_reader.h"
#include "history/periods.h"
#include "util/fatal_error.h"

namespace quorl {
namespace {

// A caller's name as repeats compare it: without blanks at its end.
std::string WithoutEndBlanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

}  // namespace

long long UtcSecond(const LocalTime& time) {
  return static_cast<long long>(DayNumber(time.date)) * 86400 + time.hour * 3600 +
         time.minute * 60 + time.second - static_cast<long long>(time.utcOffsetMinutes) * 60;
}

RepeatUses::RepeatUses(Host& host, std::string log, long window, std::string_view unlogged_lines)
    : host_(&host), log_(std::move(log)), window_(window) {
  assert(window > 0);
  LogFields fields;
  while (!unlogged_lines.empty()) {
    const size_t end = unlogged_lines.find('\n');
    std::string_view line = unlogged_lines.substr(0, end);
    unlogged_lines.remove_prefix(end == std::string_view::npos ? unlogged_lines.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::optional<LogEntry> entry = ParseLogRecord(line, fields);
    if (!entry || entry->IsSessionEnd()) continue;
    if (const std::optional<LocalTime> time = ParseLogTime(entry->time)) {
      counted_.push_back({UtcSecond(*time), entry->door, std::string(entry->name),
                          WithoutEndBlanks(entry->caller)});
    }
  }
}

void RepeatUses::ReadLog(long long from) {
  logged_.clear();
  read_ = true;
  readFrom_ = from;
  try {
    BackwardLogReader reader(*host_, log_);
    LogEntry entry;
    while (reader.Previous(&entry)) {
      if (entry.IsSessionEnd()) continue;
      const std::optional<LocalTime> time = ParseLogTime(entry.time);
      if (!time) continue;
      const long long second = UtcSecond(*time);
      if (second < from) break;  // the uses before lie further back still
      logged_.push_back(
          {second, entry.door, std::string(entry.name), WithoutEndBlanks(entry.caller)});
    }
  } catch (const FatalError&) {
    // The uses read so far are all there is to judge by.
  }
}

bool RepeatUses::IsRepeat(const LocalTime& time, int door, std::string_view door_name,
                          std::string_view caller) {
  const long long second = UtcSecond(time);
  const long long from = second - window_ - kRepeatLogSlack;
  if (!read_ || from < readFrom_) ReadLog(from);
  Use use{second, door, Cp437GlyphsToUtf8(door_name),
          WithoutEndBlanks(Cp437GlyphsToUtf8(ShownCallerName(std::string(caller))))};
  const auto repeats = [&](const Use& earlier) {
    const long long after = second - earlier.second;
    return after >= 0 && after <= window_ && earlier.door == use.door &&
           earlier.doorName == use.doorName && SameFoldedGlyphs(earlier.caller, use.caller);
  };
  for (const Use& earlier : counted_) {
    if (repeats(earlier)) return true;
  }
  for (const Use& earlier : logged_) {
    if (repeats(earlier)) return true;
  }
  counted_.push_back(std::move(use));
  return false;
}

}  // namespace quorl
