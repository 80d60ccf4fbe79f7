#include "recorder/pending_record.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <memory>
#include <vector>

#include "board/door_table.h"
#include "history/log_writer.h"
#include "recorder/record_check.h"
#include "recorder/use_queue.h"
#include "util/ascii.h"
#include "util/fatal_error.h"
#include "util/files.h"
#include "util/format_number.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

constexpr std::string_view kHead = "QUORL PENDING 2\r\n";
constexpr std::string_view kEnd = "END ";
// An older quorl's record: no checksum, written in place.
constexpr std::string_view kOlderHead = "QUORL PENDING\r\n";
constexpr std::string_view kOlderEnd = "END\r\n";

constexpr std::string_view kRefusedFix =
    "while it is there, runs count their own uses and leave it and the queue alone; "
    "check that QUORL.STA and the log agree, then remove it";

[[noreturn]] void FailOnRecord(int err) {
  FailOnFile(err, FileOp::kWrite, site::kWriteFile, kPendingFile, kPendingFile);
}

// QUORL.STA holds the record's counts.
bool CountsHeld(const PendingRecord& record, const Board& board) {
  for (const auto& [door, count] : record.counts) {
    if (FormatNumber(board.doors[door].uses) != count) return false;
  }
  return true;
}

}  // namespace

std::string PendingText(const PendingRecord& record) {
  std::string text(kHead);
  for (const auto& [door, count] : record.counts) {
    text += "D " + std::to_string(door) + ' ' + count + "\r\n";
  }
  for (const std::string& file : record.queuedFiles) text += "F " + file + "\r\n";
  for (const auto& [kind, all] : {std::pair<const char*, std::string_view>{"K ", record.heldLines},
                                  {"L ", record.logLines}}) {
    for (std::string_view lines = all; !lines.empty();) {
      const size_t end = lines.find("\r\n");
      assert(end != std::string_view::npos);
      text += kind;
      text += lines.substr(0, end + 2);
      lines.remove_prefix(end + 2);
    }
  }
  text += kEnd;
  text += RecordChecksum(text);
  text += "\r\n";
  return text;
}

std::optional<PendingRecord> ParsePendingRecord(std::string_view text, const Board& board,
                                                std::string* refusal) {
  std::string why;
  const auto refuse = [&](std::string reason) {
    if (refusal != nullptr) *refusal = std::move(reason);
    return std::nullopt;
  };
  if (!text.starts_with(kHead)) return refuse("not a record that quorl writes");
  const size_t end_at = text.rfind(std::string("\r\n") + std::string(kEnd));
  if (end_at == std::string_view::npos || !text.ends_with("\r\n") ||
      text.size() != end_at + 2 + kEnd.size() + kRecordChecksumLength + 2) {
    return refuse("a record that is not whole");
  }
  const std::string_view body = text.substr(0, end_at + 2 + kEnd.size());
  if (RecordChecksum(body) != text.substr(body.size(), kRecordChecksumLength)) {
    return refuse("a record whose checksum does not match");
  }
  text = body.substr(kHead.size(), body.size() - kHead.size() - kEnd.size());
  PendingRecord record;
  for (int number = 2; !text.empty(); ++number) {
    const size_t end = text.find("\r\n");
    const std::string at = " (its line " + std::to_string(number) + ")";
    if (end == std::string_view::npos || end < 2 || text[1] != ' ') {
      return refuse("a line that is not a record's" + at);
    }
    const std::string_view line = text.substr(0, end);
    const std::string_view rest = line.substr(2);
    switch (line[0]) {
      case 'D': {
        const size_t blank = rest.find(' ');
        const int door =
            blank == std::string_view::npos || blank > 5 ? -1 : DigitsAt(rest, 0, blank);
        if (door < 1 || door > LastDoor(board.doorCount)) {
          return refuse("a count of no door of the board" + at);
        }
        record.counts.emplace_back(door, std::string(rest.substr(blank + 1)));
        break;
      }
      case 'F':
        if (!IsQueuedFileName(rest)) return refuse("a file that is not one of the queue's" + at);
        record.queuedFiles.emplace_back(rest);
        break;
      case 'K':
      case 'L': {
        if (std::optional<std::string> bad = LogLineRefusal(rest, board)) return refuse(*bad + at);
        std::string& lines = line[0] == 'K' ? record.heldLines : record.logLines;
        lines += rest;
        lines += "\r\n";
        break;
      }
      default:
        return refuse("a line that is not a record's" + at);
    }
    text.remove_prefix(end + 2);
  }
  return record;
}

void WritePendingRecord(Host& host, const PendingRecord& record) {
  // Replaced whole: what is there is the flag, the old record or this one.
  const std::string text = PendingText(record);
  ReplaceFile(host, kPendingFile, kPendingFile, [&](TextWriter& file) { file.Write(text); });
}

void RemovePendingRecord(Host& host) {
  if (int err = host.Remove(kPendingFile); err != 0 && err != ENOENT) FailOnRecord(err);
}

std::string_view LinesMissingFromLog(Host& host, const std::string& path, std::string_view lines) {
  // The lines that could be there, and a line cut short after them.
  const std::string tail = LogEndLines(host, path, 2 * lines.size() + 2);
  // The most whole lines of `lines`, from the first, that end the log.
  std::vector<size_t> ends;
  for (size_t end = lines.find('\n'); end != std::string_view::npos;
       end = lines.find('\n', end + 1)) {
    ends.push_back(end + 1);
  }
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    if (std::string_view(tail).ends_with(lines.substr(0, *end))) return lines.substr(*end);
  }
  return lines;
}

Settled SettlePendingRecord(Host& host, const Board& board, const std::string* log_path) {
  Settled settled;
  const EntryInfo info = host.Inspect(kPendingFile);
  if (info.kind == EntryInfo::kNone && info.error == 0) return settled;
  settled.fileThere = true;
  const auto refuse = [&](const std::string& reason) {
    settled.refusal = RefusedRecordNote(kPendingFile, reason, kRefusedFix);
    return settled;
  };
  if (info.kind != EntryInfo::kFile && info.error == 0) return refuse("not a file");
  std::string text;
  if (int err = host.ReadFile(kPendingFile, &text)) {
    if (err == ENOENT) return Settled{};
    return refuse("it cannot be read (" + ErrnoReason(err) + ")");
  }
  // The flag renamed (or an older quorl's record cut short as it was
  // written): the queued uses are counted anew.
  if (text.empty() || (text.starts_with(kOlderHead) && !text.ends_with(kOlderEnd))) {
    settled.countQueueAnew = true;
    return settled;
  }
  if (text.starts_with(kOlderHead)) {
    return refuse(
        "a record in the form of an older quorl, which carries no checksum to show it whole");
  }
  std::string refusal;
  const std::optional<PendingRecord> record = ParsePendingRecord(text, board, &refusal);
  if (!record) return refuse(refusal);
  const bool held = CountsHeld(*record, board);
  const std::string lines = record->heldLines + (held ? record->logLines : std::string());
  if (log_path != nullptr && !lines.empty()) {
    settled.missingLines = LinesMissingFromLog(host, *log_path, lines);
  }
  if (held) RemoveQueuedUses(host, record->queuedFiles);
  // The queue is looked at anew: the files of a record that did not reach
  // QUORL.STA are counted again, and the flag, when there is one, is
  // removed rather than renamed over this record (which holds lines the
  // log may still lack), so a kill from here on leaves the record, and
  // with it the call to look.
  settled.recordKept = true;
  settled.countQueueAnew = true;
  return settled;
}

}  // namespace quorl
