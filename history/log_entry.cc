#include "history/log_entry.h"

#include "history/periods.h"
#include "util/ascii.h"

namespace quorl {
namespace {

// A whole number of at most nine digits.
std::optional<long> WholeNumber(std::string_view text) {
  const std::optional<long long> value = WholeDigits(text, 9);
  if (!value) return std::nullopt;
  return static_cast<long>(*value);
}

// A whole number with an optional minus sign, of at most ten digits.
std::optional<long long> Status(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const std::optional<long long> value = WholeDigits(text, 10);
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// Splits a record into five or seven fields; gives their count, 0 for
// another. A quoted field's doubled quotes are undoubled into `fields`.
size_t SplitFields(std::string_view record, std::array<std::string_view, 7>& out,
                   LogFields& fields) {
  size_t at = 0;
  for (size_t f = 0; f < out.size(); ++f) {
    if (at < record.size() && record[at] == '"') {
      size_t from = at + 1, to = from;
      bool doubled = false;
      for (;;) {
        to = record.find('"', to);
        if (to == std::string_view::npos) return 0;
        // A quote right after a quote is text, not the field's end, so the search goes on behind
        // the pair.
        if (to + 1 < record.size() && record[to + 1] == '"') {
          doubled = true;
          to += 2;
          continue;
        }
        break;
      }
      out[f] = record.substr(from, to - from);
      if (doubled) {
        std::string& text = fields.unquoted[f];
        text.clear();
        for (size_t i = from; i < to; ++i) {
          text += record[i];
          if (record[i] == '"') ++i;
        }
        out[f] = text;
      }
      at = to + 1;
    } else {
      size_t end = record.find(',', at);
      if (end == std::string_view::npos) end = record.size();
      out[f] = record.substr(at, end - at);
      if (out[f].find('"') != std::string_view::npos) return 0;
      at = end;
    }
    // A comma at the record's end still leads to another round, which reads an empty field, so a
    // use ending in two commas has seven fields. After an eighth field's comma the loop runs out
    // and gives 0.
    if (at == record.size()) return f == 4 || f == 6 ? f + 1 : 0;
    if (record[at] != ',') return 0;
    ++at;
  }
  return 0;
}

}  // namespace

bool IsLogTime(std::string_view time) {
  const bool zulu = time.size() == 20 && time[19] == 'Z';
  // The length is settled first, since the fixed positions below rely on it.
  if (!zulu && time.size() != 25) return false;
  if (time[4] != '-' || time[7] != '-' || time[10] != 'T' || time[13] != ':' || time[16] != ':') {
    return false;
  }
  const Date date{DigitsAt(time, 0, 4), DigitsAt(time, 5, 2), DigitsAt(time, 8, 2)};
  if (date.year < 0 || !IsCalendarDate(date)) return false;
  const int hour = DigitsAt(time, 11, 2), minute = DigitsAt(time, 14, 2), second = DigitsAt(time, 17, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return false;
  }
  if (zulu) return true;
  const int offset_hours = DigitsAt(time, 20, 2), offset_minutes = DigitsAt(time, 23, 2);
  return (time[19] == '+' || time[19] == '-') && time[22] == ':' && offset_hours >= 0 &&
         offset_hours <= 23 && offset_minutes >= 0 && offset_minutes <= 59;
}

std::optional<LocalTime> ParseLogTime(std::string_view time) {
  if (!IsLogTime(time)) return std::nullopt;
  LocalTime local{{DigitsAt(time, 0, 4), DigitsAt(time, 5, 2), DigitsAt(time, 8, 2)},
                  DigitsAt(time, 11, 2), DigitsAt(time, 14, 2), DigitsAt(time, 17, 2), 0};
  if (time.size() == 25) {
    local.utcOffsetMinutes =
        (time[19] == '-' ? -1 : 1) * (DigitsAt(time, 20, 2) * 60 + DigitsAt(time, 23, 2));
  }
  return local;
}

std::optional<LogEntry> ParseLogRecord(std::string_view record, LogFields& fields) {
  std::array<std::string_view, 7> field;
  const size_t count = SplitFields(record, field, fields);
  if (count == 0 || !IsLogTime(field[0])) return std::nullopt;
  LogEntry entry;
  entry.time = field[0];
  if (!field[1].empty()) {
    entry.node = WholeNumber(field[1]);
    if (!entry.node) return std::nullopt;
  }
  const std::optional<long> door = WholeNumber(field[2]);
  if (!door) return std::nullopt;
  entry.door = *door;
  entry.name = field[3];
  entry.caller = field[4];
  // Both empty means a use; if just one is empty, it fails to parse as a number and the record is
  // rejected.
  if (count == 7 && !(field[5].empty() && field[6].empty())) {
    entry.seconds = WholeNumber(field[5]);
    const std::optional<long long> status = Status(field[6]);
    if (!entry.seconds || !status) return std::nullopt;
    entry.status = *status;
  }
  // The offset plays no part: 2026-12-14T23:30:00-05:00 counts on 14 December, its local date,
  // though it is the 15th in UTC.
  entry.day =
      DayNumber({DigitsAt(entry.time, 0, 4), DigitsAt(entry.time, 5, 2), DigitsAt(entry.time, 8, 2)});
  return entry;
}

}  // namespace quorl
