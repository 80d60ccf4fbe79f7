/*
 * Holds uses that could not be counted at once, one small file each in the current directory,
 * until a run with the board lock takes them. QueueUse puts the use in place first and the flag
 * second, while TakeQueuedUses moves the flag first and lists second; these opposite orders keep a
 * use from slipping between the two. Taking deletes no use: each one returned carries its file
 * name, for RemoveQueuedUses once it is counted.
 */
#include "recorder/use_queue.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <memory>

#include "history/log_writer.h"
#include "recorder/pending_record.h"
#include "util/byte_scan.h"
#include "util/fatal_error.h"
#include "util/files.h"

namespace quorl {
namespace {

// Takes the whole text or fails: "12x" stops the conversion before the end, and an empty text or a
// number too large for int is refused as well. A leading minus is accepted, a leading plus or
// blank is not.
bool ParseInt(std::string_view text, int* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// "2026-12-14T21:07:33+01:00", as LogTimeText writes it.
std::optional<LocalTime> ParseLogTime(std::string_view text) {
  // The length is tested first, so the fixed positions read here and the substr calls below stay
  // inside the text.
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
    return std::nullopt;
  }
  LocalTime time{};
  int offset_hours = 0, offset_minutes = 0;
  if (!ParseInt(text.substr(0, 4), &time.date.year) ||
      !ParseInt(text.substr(5, 2), &time.date.month) ||
      !ParseInt(text.substr(8, 2), &time.date.day) || !ParseInt(text.substr(11, 2), &time.hour) ||
      !ParseInt(text.substr(14, 2), &time.minute) || !ParseInt(text.substr(17, 2), &time.second) ||
      !ParseInt(text.substr(20, 2), &offset_hours) ||
      !ParseInt(text.substr(23, 2), &offset_minutes)) {
    return std::nullopt;
  }
  // Second 60 passes, as a leap second has that value.
  if (time.date.month < 1 || time.date.month > 12 || time.date.day < 1 || time.date.day > 31 ||
      time.hour > 23 || time.minute > 59 || time.second > 60) {
    return std::nullopt;
  }
  // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210, not -180 +
  // 30.
  time.utcOffsetMinutes = (text[19] == '-' ? -1 : 1) * (offset_hours * 60 + offset_minutes);
  return time;
}

// The length must fit exactly, 7 characters of prefix and 6 more, so a longer name that merely
// starts with the prefix is not read as a use.
bool IsQueuedUseName(std::string_view name) {
  const std::string_view prefix = kQueuedUsePrefix;
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

}  // namespace

std::string QueuedUseText(const QueuedUse& use) {
  // ParseQueuedUse refuses a text with a line end inside, so a caller name holding one would make
  // a file that is never counted.
  assert(!HasLineEnd(use.caller));
  std::string text = LogTimeText(use.time);
  text += ',';
  // Without a node the field stays empty but keeps its comma, as in "time,,3,caller", so the door
  // is still the third field.
  if (use.node) text += std::to_string(*use.node);
  text += ',';
  text += std::to_string(use.door);
  text += ',';
  text += use.caller;
  text += "\r\n";
  return text;
}

std::optional<QueuedUse> ParseQueuedUse(std::string_view text) {
  if (!text.ends_with("\r\n")) return std::nullopt;  // never whole
  text.remove_suffix(2);
  if (HasLineEnd(text)) return std::nullopt;
  const size_t a = text.find(',');
  // A missing comma is carried on as npos, so the one test of c covers all three. Searching from
  // npos + 1 would wrap to 0 and find an earlier comma again.
  const size_t b = a == std::string_view::npos ? a : text.find(',', a + 1);
  const size_t c = b == std::string_view::npos ? b : text.find(',', b + 1);
  if (c == std::string_view::npos) return std::nullopt;
  QueuedUse use;
  const std::optional<LocalTime> time = ParseLogTime(text.substr(0, a));
  if (!time) return std::nullopt;
  use.time = *time;
  const std::string_view node = text.substr(a + 1, b - a - 1);
  if (!node.empty()) {
    int value = 0;
    if (!ParseInt(node, &value)) return std::nullopt;
    use.node = value;
  }
  if (!ParseInt(text.substr(b + 1, c - b - 1), &use.door) || use.door < 0) return std::nullopt;
  // Only the first three commas separate fields, so a caller "A,B" comes back with its comma.
  use.caller = std::string(text.substr(c + 1));
  return use;
}

void QueueUse(Host& host, const QueuedUse& use) {
  const std::string text = QueuedUseText(use);
  std::string scratch;
  std::unique_ptr<WritableFile> file;
  if (int err = host.CreateTempFile(".", kQueueScratchPrefix, "", &scratch, &file)) {
    FailOnFile(err, FileOp::kWrite, site::kCreateForWriting, kQueueFlagFile, kQueueFlagFile);
  }
  // Closes the scratch file before removing it, so a failed attempt leaves no stray file. After
  // the close below the handle is already empty and the reset does nothing.
  const auto fail = [&](int err) {
    file.reset();
    host.Remove(scratch);
    FailOnFile(err, FileOp::kWrite, site::kWriteFile, kQueueFlagFile, kQueueFlagFile);
  };
  if (int err = file->Append(text)) fail(err);
  // The bytes must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (int err = file->Sync()) fail(err);
  if (int err = file->Close()) fail(err);
  file.reset();
  // The scratch name ends in the six characters the queued use keeps; a
  // rename never replaces a queued use that is there already under that name.
  const std::string name = scratch.substr(scratch.size() - 6);
  const std::string queued = std::string(kQueuedUsePrefix) + name;
  if (host.Inspect(queued).kind != EntryInfo::kNone) {
    host.Remove(scratch);
    QueueUse(host, use);  // under a name of its own
    return;
  }
  if (int err = host.Rename(scratch, queued)) fail(err);  // durable: the directory is synced
  // The flag, made after the use is there (see the file's head).
  std::unique_ptr<AppendableFile> flag;
  bool created = false;
  const auto fail_flag = [&](int err) {
    FailOnFile(err, FileOp::kWrite, site::kWriteFile, kQueueFlagFile, kQueueFlagFile);
  };
  if (int err = host.OpenToAppend(kQueueFlagFile, &flag, &created)) fail_flag(err);
  if (int err = flag->Close()) fail_flag(err);
  // Only a flag that was just created adds a directory entry to make durable; one that was already
  // there needs no sync here.
  if (created) {
    if (int err = host.SyncDirectory(".")) fail_flag(err);
  }
}

std::vector<QueuedUse> TakeQueuedUses(Host& host, bool look_anyway, bool* marked) {
  std::vector<QueuedUse> uses;
  *marked = false;
  // The flag may vanish between this check and the rename, so ENOENT is no failure and the listing
  // still goes ahead.
  if (host.Inspect(kQueueFlagFile).kind != EntryInfo::kNone) {
    *marked = true;
    // Durable before the listing: a kill from here on leaves the mark.
    if (int err = host.Rename(kQueueFlagFile, kPendingFile); err != 0 && err != ENOENT) {
      FailOnFile(err, FileOp::kWrite, site::kWriteFile, kQueueFlagFile, kQueueFlagFile);
    }
  } else if (!look_anyway) {
    return uses;
  }
  std::vector<std::string> names;
  if (int err = host.ListDirectory(".", &names)) {
    FailOnFile(err, FileOp::kRead, site::kOpenForReading, kQueueFlagFile, ".");
  }
  for (const std::string& name : names) {
    if (!IsQueuedUseName(name)) continue;
    std::string text;
    if (host.ReadFile(name, &text) != 0) continue;  // not a file: left alone
    std::optional<QueuedUse> use = ParseQueuedUse(text);
    // A file that does not parse stays in the directory and is looked at again at the next
    // listing.
    if (!use) continue;
    use->file = name;
    uses.push_back(std::move(*use));
  }
  // The time text has a fixed width with the year first, so comparing strings orders by clock
  // time. The offset at its end decides only between equal clock times.
  std::sort(uses.begin(), uses.end(), [](const QueuedUse& a, const QueuedUse& b) {
    const std::string at = LogTimeText(a.time), bt = LogTimeText(b.time);
    return at != bt ? at < bt : a.file < b.file;
  });
  return uses;
}

void RemoveQueuedUses(Host& host, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    // A file already gone counts as removed, so a list whose removal was cut short can be passed
    // again.
    if (int err = host.Remove(file); err != 0 && err != ENOENT) {
      FailOnFile(err, FileOp::kWrite, site::kWriteFile, file, file);
    }
  }
}

}  // namespace quorl
