#include "recorder/use_queue.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <memory>

#include "board/door_table.h"
#include "history/log_writer.h"
#include "recorder/pending_record.h"
#include "recorder/record_check.h"
#include "util/ascii.h"
#include "util/byte_scan.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

constexpr std::string_view kQueuedHead = "QUORL QUEUED";

// A whole number of at most nine digits, or -1.
int WholeNumber(std::string_view text) {
  return text.empty() || text.size() > 9 ? -1 : DigitsAt(text, 0, text.size());
}

// The next field of `text` up to a comma, taken off it.
std::optional<std::string_view> NextField(std::string_view& text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view field = text.substr(0, comma);
  text.remove_prefix(comma + 1);
  return field;
}

// `prefix` and six ASCII letters or digits, as the host's scratch names end.
bool IsPrefixAndSix(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
         std::all_of(name.begin() + prefix.size(), name.end(), [](char c) {
           return IsAsciiDigit(c) || (AsciiUpper(c) >= 'A' && AsciiUpper(c) <= 'Z');
         });
}

bool IsScratchQueueName(std::string_view name) {
  return IsPrefixAndSix(name, kQueueScratchPrefix);
}

[[noreturn]] void FailOnQueue(int err, std::string_view file = kQueueFlagFile) {
  FailOnFile(err, FileOp::kWrite, site::kWriteFile, file, std::string(file));
}

// Makes the flag, durably: an empty scratch file renamed to the flag's name
// (over the flag, when it is there), so that no run ever holds the flag
// open, which on Windows would keep a run holding the lock from renaming it
// and then replacing the record over it.
void MakeFlag(Host& host) {
  for (int attempt = 1;; ++attempt) {
    std::string scratch;
    std::unique_ptr<WritableFile> file;
    if (int err = host.CreateTempFile(".", kQueueScratchPrefix, "", &scratch, &file)) {
      FailOnFile(err, FileOp::kWrite, site::kCreateForWriting, kQueueFlagFile, kQueueFlagFile);
    }
    const int closed = file->Close();
    file.reset();
    const int err = closed != 0 ? closed : host.Rename(scratch, kQueueFlagFile);
    if (err == 0) return;
    // A run holding the lock took the closed scratch file for a killed
    // run's: the flag is made anew.
    if (err == ENOENT && attempt < 3) continue;
    host.Remove(scratch);
    FailOnQueue(err);
  }
}

// The entry's fields after the head and the kind, and how they are read.
std::optional<QueuedUse> ParseFields(std::string_view time, std::string_view node,
                                     std::string_view door, std::string_view caller,
                                     const Board& board, std::string* refusal) {
  const auto refuse = [&](const char* why) {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
  };
  QueuedUse use;
  const std::optional<LocalTime> parsed = ParseLogTime(time);  // the log's own rule
  if (!parsed) return refuse("its time is not a time as the log writes one");
  use.time = *parsed;
  if (!node.empty()) {
    const int value = WholeNumber(node);
    if (value < 0) return refuse("its node is not a number");
    use.node = value;
  }
  use.door = WholeNumber(door);
  if (use.door < 1 || use.door > LastDoor(board.doorCount)) {
    return refuse("it names no door of the board");
  }
  use.caller = std::string(caller);
  return use;
}

}  // namespace

bool IsQueuedFileName(std::string_view name) {
  return IsPrefixAndSix(name, kQueuedUsePrefix);
}

std::string QueuedUseText(const QueuedUse& use) {
  assert(!HasLineEnd(use.caller));
  std::string text(kQueuedHead);
  text += use.end ? ",S," : ",U,";
  text += LogTimeText(use.time);
  text += ',';
  if (use.node) text += std::to_string(*use.node);
  text += ',';
  text += std::to_string(use.door);
  text += ',';
  if (use.end) text += std::to_string(use.end->seconds);
  text += ',';
  if (use.end) text += std::to_string(use.end->status);
  text += ',';
  text += use.caller;
  text += ',';
  text += RecordChecksum(text);
  text += "\r\n";
  return text;
}

std::optional<QueuedUse> ParseQueuedUse(std::string_view text, const Board& board,
                                        std::string* refusal) {
  const auto refuse = [&](const char* why) {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
  };
  if (text.size() > kMaxQueuedFile) return refuse("it is larger than any queued entry");
  if (!text.ends_with("\r\n")) return refuse("it is not one whole line");
  text.remove_suffix(2);
  if (HasLineEnd(text)) return refuse("it is not one whole line");
  if (!text.starts_with(kQueuedHead)) {
    // An older quorl's use: time,node,door,caller.
    std::string_view rest = text;
    const auto time = NextField(rest), node = NextField(rest), door = NextField(rest);
    if (!door) return refuse("it is not a queued entry");
    return ParseFields(*time, *node, *door, rest, board, refusal);
  }
  if (text.size() < kRecordChecksumLength + 1 ||
      text[text.size() - kRecordChecksumLength - 1] != ',' ||
      RecordChecksum(text.substr(0, text.size() - kRecordChecksumLength)) !=
          text.substr(text.size() - kRecordChecksumLength)) {
    return refuse("its checksum does not match");
  }
  std::string_view rest = text.substr(0, text.size() - kRecordChecksumLength - 1);
  std::array<std::string_view, 7> field;
  for (std::string_view& f : field) {
    const auto next = NextField(rest);
    if (!next) return refuse("it is not a queued entry");
    f = *next;
  }
  // field: head, kind, time, node, door, seconds, status; the caller is the rest.
  const bool session = field[1] == "S";
  if (!session && field[1] != "U") return refuse("it is not a queued entry");
  std::optional<QueuedUse> use = ParseFields(field[2], field[3], field[4], rest, board, refusal);
  if (!use) return use;
  if (session) {
    // The session's fields are read by the log's own rule.
    const std::string line =
        "1994-03-07T21:07:33+01:00,,1,,," + std::string(field[5]) + ',' + std::string(field[6]);
    LogFields fields;
    const std::optional<LogEntry> entry = ParseLogRecord(line, fields);
    if (!entry || !entry->seconds) return refuse("its seconds or status are not numbers");
    use->end = SessionEnd{*entry->seconds, entry->status};
  } else if (!field[5].empty() || !field[6].empty()) {
    return refuse("it is not a queued entry");
  }
  return use;
}

std::string QueueUse(Host& host, const QueuedUse& use) {
  const std::string text = QueuedUseText(use);
  for (int attempt = 1;; ++attempt) {
    std::string scratch;
    std::unique_ptr<WritableFile> file;
    if (int err = host.CreateTempFile(".", kQueueScratchPrefix, "", &scratch, &file)) {
      FailOnFile(err, FileOp::kWrite, site::kCreateForWriting, kQueueFlagFile, kQueueFlagFile);
    }
    const auto fail = [&](int err) {
      file.reset();
      host.Remove(scratch);
      FailOnQueue(err);
    };
    // The flag before the entry's name, while the scratch file is there (see
    // the file's head).
    try {
      MakeFlag(host);
    } catch (const FatalError&) {
      file.reset();
      host.Remove(scratch);
      throw;
    }
    if (int err = file->Append(text)) fail(err);
    if (int err = file->Sync()) fail(err);
    if (int err = file->Close()) fail(err);
    file.reset();
    // The scratch name ends in the six characters the queued file keeps; a
    // rename never replaces a queued file that is there already under that name.
    const std::string queued = std::string(kQueuedUsePrefix) + scratch.substr(scratch.size() - 6);
    if (host.Inspect(queued).kind != EntryInfo::kNone) {
      host.Remove(scratch);
      continue;  // under a name of its own
    }
    if (int err = host.Rename(scratch, queued)) {  // durable: the directory is synced
      // A run holding the lock took the closed scratch file for a killed
      // run's: the entry is queued anew.
      if (err == ENOENT && attempt < 3) continue;
      fail(err);
    }
    MakeFlag(host);  // for a run that took the first flag before the rename
    return queued;
  }
}

TakenQueue TakeQueuedUses(Host& host, const Board& board, bool look_anyway, bool keep_record) {
  TakenQueue taken;
  std::vector<QueuedUse>& uses = taken.entries;
  const EntryInfo::Kind flag = host.Inspect(kQueueFlagFile).kind;
  // Anything but a file under the flag's name is none of quorl's: renamed
  // to the record's name it would stand in the record's way for every run.
  if (flag != EntryInfo::kNone && flag != EntryInfo::kFile) FailOnQueue(flag == EntryInfo::kDirectory ? EISDIR : EINVAL);
  if (flag != EntryInfo::kNone) {
    // Durable before the listing: a kill from here on leaves the mark. A
    // flag that cannot be renamed (a queuing run has it open, on Windows)
    // stays as it is, and is the mark itself: the next run looks again.
    if (keep_record) {
      host.Remove(kQueueFlagFile);  // one that stays is looked at again: no harm
    } else {
      taken.flagTaken = host.Rename(kQueueFlagFile, kPendingFile) == 0;
    }
  } else if (!look_anyway) {
    return taken;
  }
  std::vector<std::string> names;
  if (int err = host.ListDirectory(".", &names)) {
    FailOnFile(err, FileOp::kRead, site::kOpenForReading, kQueueFlagFile, ".");
  }
  bool in_flight = false;  // an entry on its way into the queue
  for (const std::string& name : names) {
    if (IsScratchQueueName(name)) {
      // One still open (EBUSY; a sharing violation on Windows), or renamed
      // away as the directory was read, is an entry on its way in; one that
      // cannot be removed for another reason might be, too.
      in_flight |= host.RemoveScratchFile(name) != 0;
      continue;
    }
    if (!IsQueuedFileName(name)) continue;
    std::string text, refusal;
    std::optional<QueuedUse> use;
    const EntryInfo info = host.Inspect(name);
    if (info.kind != EntryInfo::kFile) {
      refusal = "it is not a file";
    } else if (int err = host.ReadFile(name, &text)) {
      refusal = "it cannot be read (" + ErrnoReason(err) + ")";
    } else {
      use = ParseQueuedUse(text, board, &refusal);
    }
    if (!use) {
      taken.refused.push_back(RefusedRecordNote(name, "not an entry quorl queued: " + refusal,
                                                "it stays as it is; look at it, then remove it"));
      continue;
    }
    use->file = name;
    uses.push_back(std::move(*use));
  }
  if (in_flight) MakeFlag(host);  // the next run looks again
  std::sort(uses.begin(), uses.end(), [](const QueuedUse& a, const QueuedUse& b) {
    const std::string at = LogTimeText(a.time), bt = LogTimeText(b.time);
    if (at != bt) return at < bt;
    if (a.end.has_value() != b.end.has_value()) return !a.end.has_value();
    return a.file < b.file;
  });
  return taken;
}

void RemoveQueuedUses(Host& host, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    assert(IsQueuedFileName(file));
    if (!IsQueuedFileName(file)) continue;
    if (int err = host.Remove(file); err != 0 && err != ENOENT) FailOnQueue(err, file);
  }
}

}  // namespace quorl
