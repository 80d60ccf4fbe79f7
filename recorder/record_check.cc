#include "recorder/record_check.h"

#include <cstdint>

#include "board/caller_name.h"
#include "board/door_table.h"
#include "history/log_entry.h"
#include "history/log_text.h"
#include "util/byte_scan.h"
#include "util/fnv1a.h"
#include "util/operator_text.h"

namespace quorl {

std::string RecordChecksum(std::string_view bytes) {
  std::uint64_t hash = kFnv1aStart;
  for (char c : bytes) hash = Fnv1aAdd(hash, static_cast<unsigned char>(c));
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) text[i] = kDigits[hash & 15];
  return text;
}

std::optional<std::string> LogLineRefusal(std::string_view line, const Board& board) {
  if (line.size() > kMaxLogRecord) return "a line longer than any the log holds";
  if (HasByteBelow(line, 0x20) || line.find('\x7f') != std::string_view::npos) {
    return "a line with a control byte, which the log never holds";
  }
  LogFields fields;
  const std::optional<LogEntry> entry = ParseLogRecord(line, fields);
  if (!entry) return "a line that is not one of the log's";
  if (entry->door < 1 || entry->door > LastDoor(board.doorCount)) {
    return "a line of door " + std::to_string(entry->door) + ", which the board does not have";
  }
  // The caller as the log writes a stored caller: cut, made safe, each byte
  // the glyph the board draws for it.
  const std::string caller(entry->caller);
  if (LogText(ShownCallerName(BoardText(caller))) != caller) {
    return "a caller's name that quorl never stores";
  }
  return std::nullopt;
}

std::string RefusedRecordNote(std::string_view file, std::string_view reason,
                              std::string_view fix) {
  std::string note = "quorl: " + Quoted(file) + ": ";
  note += reason;
  note += "; nothing in it was used: ";
  note += fix;
  note += '\n';
  return note;
}

}  // namespace quorl
