/*
 * Keeps the pending record that ties QUORL.STA, the use queue and the history log together across
 * a kill. A run writes the record before it saves the statistics and removes it once the log lines
 * are settled. The next run parses what was left behind and compares its counts with the loaded
 * board. That comparison decides whether the queued files are removed or counted anew, and which
 * log lines are still owed.
 */
#include "recorder/pending_record.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <memory>
#include <vector>

#include "board/door_table.h"
#include "recorder/use_queue.h"
#include "util/fatal_error.h"
#include "util/files.h"
#include "util/format_number.h"

namespace quorl {
namespace {

constexpr std::string_view kHead = "QUORL PENDING\r\n";
constexpr std::string_view kEnd = "END\r\n";

[[noreturn]] void FailOnRecord(int err) {
  FailOnFile(err, FileOp::kWrite, site::kWriteFile, kPendingFile, kPendingFile);
}

// QUORL.STA holds the record's counts.
bool CountsHeld(const PendingRecord& record, const Board& board) {
  // Counts are compared as text because the record stores FormatNumber's output, which may be
  // rounded. A record without counts passes as held: it has no change that QUORL.STA could lack.
  for (const auto& [door, count] : record.counts) {
    if (door < 0 || door > LastDoor(board.doorCount)) return false;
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
    // Held lines and this record's own lines get different letters because settling treats them
    // differently: K lines are owed to the log whatever QUORL.STA holds, L lines only if the
    // counts match.
    for (std::string_view lines = all; !lines.empty();) {
      const size_t end = lines.find("\r\n");
      assert(end != std::string_view::npos);
      text += kind;
      text += lines.substr(0, end + 2);
      lines.remove_prefix(end + 2);
    }
  }
  text += kEnd;
  return text;
}

std::optional<PendingRecord> ParsePendingRecord(std::string_view text) {
  // END is written last, so its absence shows a cut. The head and END cannot overlap in a text
  // that passes both tests, which keeps the length below from wrapping.
  if (!text.starts_with(kHead) || !text.ends_with(kEnd)) return std::nullopt;
  text = text.substr(kHead.size(), text.size() - kHead.size() - kEnd.size());
  PendingRecord record;
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    // A line needs its letter and a blank; the length test comes first so that text[1] lies within
    // the line.
    if (end == std::string_view::npos || end < 2 || text[1] != ' ') return std::nullopt;
    const std::string_view line = text.substr(0, end);
    const std::string_view rest = line.substr(2);
    switch (line[0]) {
      case 'D': {
        const size_t blank = rest.find(' ');
        int door = -1;
        // Without a blank the range is empty and the parse fails. "D 2 17" gives door 2 and count
        // "17"; "D 2x 17" is refused because parsing stops before the blank.
        const char* last = rest.data() + (blank == std::string_view::npos ? 0 : blank);
        auto [ptr, ec] = std::from_chars(rest.data(), last, door);
        if (blank == std::string_view::npos || ec != std::errc() || ptr != last) {
          return std::nullopt;
        }
        record.counts.emplace_back(door, std::string(rest.substr(blank + 1)));
        break;
      }
      case 'F':
        record.queuedFiles.emplace_back(rest);
        break;
      case 'K':
      case 'L': {
        std::string& lines = line[0] == 'K' ? record.heldLines : record.logLines;
        lines += rest;
        lines += "\r\n";
        break;
      }
      default:
        return std::nullopt;
    }
    text.remove_prefix(end + 2);
  }
  return record;
}

void WritePendingRecord(Host& host, const PendingRecord& record) {
  // Not replaced through a scratch file: a record cut short by a kill is
  // taken as no record reached QUORL.STA, which is so, since QUORL.STA is
  // replaced only once the record is whole and synced.
  std::unique_ptr<AppendableFile> file;
  bool created = false;
  if (int err = host.OpenToAppend(kPendingFile, &file, &created)) FailOnRecord(err);
  if (!created) {
    if (int err = file->Truncate(0)) FailOnRecord(err);
  }
  if (int err = file->Append(PendingText(record))) FailOnRecord(err);
  // The sync has to finish before the caller replaces QUORL.STA, or a crash could leave new counts
  // with no record of them.
  if (int err = file->Sync()) FailOnRecord(err);
  if (int err = file->Close()) FailOnRecord(err);
  // A new file's directory entry needs its own sync to be durable.
  if (created) {
    if (int err = host.SyncDirectory(".")) FailOnRecord(err);
  }
}

void RemovePendingRecord(Host& host) {
  if (int err = host.Remove(kPendingFile); err != 0 && err != ENOENT) FailOnRecord(err);
}

std::string_view LinesMissingFromLog(Host& host, const std::string& path, std::string_view lines) {
  std::unique_ptr<ReadableFile> log;
  if (host.OpenFile(path, &log) != 0) return lines;  // the append makes the log, or reports it
  // The lines that could be there, and a line cut short after them.
  const size_t want = std::min(log->Size(), 2 * lines.size() + 2);
  // Twice the length leaves room for all the lines plus a cut copy of one after them.
  std::string tail(want, '\0');
  size_t have = 0;
  if (log->Seek(log->Size() - want) != 0) return lines;
  // A read may give fewer bytes than asked, so the tail is gathered until full or the log ends.
  while (have < want) {
    size_t got = 0;
    if (log->Read(tail.data() + have, want - have, &got) != 0 || got == 0) break;
    have += got;
  }
  tail.resize(have);
  // Drops the unfinished last line; a tail without any line end becomes empty.
  tail.erase(tail.rfind('\n') == std::string::npos ? 0 : tail.rfind('\n') + 1);
  // The most whole lines of `lines`, from the first, that end the log.
  std::vector<size_t> ends;
  for (size_t end = lines.find('\n'); end != std::string_view::npos;
       end = lines.find('\n', end + 1)) {
    ends.push_back(end + 1);
  }
  // The longest run is tried first. If the same line is owed twice and the log ends with both,
  // starting from the shortest would report the second as missing.
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    if (std::string_view(tail).ends_with(lines.substr(0, *end))) return lines.substr(*end);
  }
  return lines;
}

Settled SettlePendingRecord(Host& host, const Board& board, const std::string* log_path) {
  Settled settled;
  std::string text;
  if (int err = host.ReadFile(kPendingFile, &text)) {
    if (err == ENOENT) return settled;
    FailToRead(host, err, kPendingFile, kPendingFile);
  }
  settled.found = true;
  const std::optional<PendingRecord> record = ParsePendingRecord(text);
  if (!record) {  // cut short: the queued uses are counted anew
    settled.countQueueAnew = true;
    return settled;
  }
  const bool held = CountsHeld(*record, board);
  // Held lines belong to uses counted before this record, so they stay owed even when its own
  // counts never reached QUORL.STA.
  const std::string lines = record->heldLines + (held ? record->logLines : std::string());
  if (log_path != nullptr && !lines.empty()) {
    settled.missingLines = LinesMissingFromLog(host, *log_path, lines);
  }
  if (held) {
    RemoveQueuedUses(host, record->queuedFiles);
  } else {
    // The record's own log lines are dropped here, since counting the queued files again makes new
    // ones.
    settled.countQueueAnew = !record->queuedFiles.empty();
  }
  return settled;
}

}  // namespace quorl
