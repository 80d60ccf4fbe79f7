#include "recorder/recorder_run.h"

#include <algorithm>
#include <cassert>

#include "board/board.h"
#include "board/board_lock.h"
#include "board/caller_name.h"
#include "board/configuration.h"
#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/excluded_callers.h"
#include "board/list_forms.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/bulletin.h"
#include "history/history_summary.h"
#include "history/log_writer.h"
#include "recorder/door_screen.h"
#include "recorder/kept_files.h"
#include "recorder/optional_outputs.h"
#include "recorder/pending_record.h"
#include "recorder/rip_list.h"
#include "recorder/use_queue.h"
#include "util/date_text.h"
#include "util/format_number.h"
#include "util/parse_number.h"
#include "util/rounding.h"

namespace quorl {

std::string CommandText(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) {
    if (&arg != &args.front()) text += ' ';
    text += arg;
  }
  size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  text = text.substr(0, text.find_first_of(std::string_view("\r\0", 2)));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

int DoorToCount(const Board& board, Number door_number) {
  const int door = ToInteger(door_number, site::kRecordUse, "the door number");
  if (door < 0 || door > LastDoor(board.doorCount)) {
    throw FatalError(error_text::kSubscriptOutOfRange, site::kRecordUse,
                     "the door number is " + ValueText(door_number) + ", outside 0 to " +
                         std::to_string(LastDoor(board.doorCount)) + " (the doors in " +
                         kConfigurationFile + ")");
  }
  return door;
}

namespace {

// The settings with one of their list forms or bulletins alone.
Settings OnlyList(const Settings& settings, size_t i) {
  Settings only = settings;
  only.lists = {settings.lists[i]};
  return only;
}
// The bulletins' outputs one by one: the settings with only the bulletin
// of the i-th output of them all, that output its only one.
size_t BulletinOutputs(const Settings& settings) {
  size_t outputs = 0;
  for (const Bulletin& bulletin : settings.bulletins) outputs += bulletin.outputs.size();
  return outputs;
}

Settings OnlyBulletinOutput(const Settings& settings, size_t i) {
  Settings only = settings;
  for (const Bulletin& bulletin : settings.bulletins) {
    if (i < bulletin.outputs.size()) {
      only.bulletins = {bulletin};
      only.bulletins[0].outputs = {bulletin.outputs[i]};
      return only;
    }
    i -= bulletin.outputs.size();
  }
  assert(false && "no such output");
  return only;
}

}  // namespace

void CountUse(Board& board, int door, std::string_view caller, std::string_view today) {
  board.SetLastUser(door, board.Keep(caller));
  board.SetLastDate(door, board.Keep(today));
  board.doors[door].uses += 1;
}

RunOutcome RecordDoorUse(Host& host, std::string_view command_text, ByteSink& report,
                         std::optional<LoggedStart>* logged) {
  // An unusable drop-file variable is refused before any file is read, the
  // settings file included.
  CheckDropFileVariables(host);
  return RecordDoorUse(host, command_text, ReadSettings(host), report, logged);
}

namespace {

// The run could not take the board lock in time: its use, with the moment
// and the caller of this run, is left in the queue for the next run that
// holds the lock. The files read here are read without the lock; QUORL.CFG
// and the drop file are not written by any run.
RunOutcome QueueDoorUse(Host& host, Number door_number, const DropFileChoice& drop_file,
                        const Settings& settings) {
  TextStore texts;
  const Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const DropFileCaller caller = ReadCaller(host, board.root, drop_file);
  const int door = DoorToCount(board, door_number);
  // Door 0 saves nothing, and a caller not counted is counted nowhere.
  if (door == 0 || IsExcludedCaller(settings, caller.name)) return RunOutcome::kRecorded;
  QueueUse(host, {host.Now(), caller.node, door, caller.name, ""});
  return RunOutcome::kQueued;
}

}  // namespace

RunOutcome RecordDoorUse(Host& host, std::string_view command_text, const Settings& settings,
                         ByteSink& report, std::optional<LoggedStart>* logged) {
  const Number door_number = ParseNumber(command_text);
  const DropFileChoice drop_file = ChooseDropFile(host, settings);
  const auto board_lock = TryLockBoard(host);  // held until the last file is replaced
  if (board_lock == nullptr) return QueueDoorUse(host, door_number, drop_file, settings);
  const LocalTime now = host.Now();  // the one clock reading: the log's time and the date
  const Date date = now.date;
  const std::string today = DateText(date);

  TextStore texts;  // the bytes the board's texts are views into
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const DropFileCaller caller = ReadCaller(host, board.root, drop_file);
  CheckSettingsOutputs(host, settings, board, FilesKeptByTheRun(settings));  // before any write
  LoadStatistics(host, texts, today, board);
  const int door = DoorToCount(board, door_number);
  const std::string log_path = settings.history ? LogPath(settings) : std::string();
  const std::string* log = settings.history ? &log_path : nullptr;
  const bool seven_columns = log && LogHasSevenColumns(host, log_path);

  // What an earlier run left in flight is settled first, then the uses that
  // waited for the lock are counted, in the order they were made, before
  // this run's own (see pending_record.h for why no kill loses or doubles
  // one).
  const Settled settled = SettlePendingRecord(host, board, log);
  bool marked = false;
  const std::vector<QueuedUse> queued = TakeQueuedUses(host, settled.countQueueAnew, &marked);
  PendingRecord pending;
  pending.heldLines = settled.missingLines;
  std::vector<int> changed;
  for (const QueuedUse& use : queued) {
    pending.queuedFiles.push_back(use.file);
    if (use.door <= 0 || use.door > LastDoor(board.doorCount)) continue;  // no longer a door
    CountUse(board, use.door, use.caller, DateText(use.time.date));
    changed.push_back(use.door);
    if (log) {
      pending.logLines += UseLogLine(
          {use.time, use.node, use.door, board.doors[use.door].name, board.LastUser(use.door)},
          seven_columns);
    }
  }
  const bool excluded = IsExcludedCaller(settings, caller.name);  // counted nowhere
  if (!excluded) CountUse(board, door, caller.name, today);
  if (!excluded && door != 0) {
    changed.push_back(door);
    if (log) {
      pending.logLines += UseLogLine(
          {now, caller.node, door, board.doors[door].name, board.LastUser(door)}, seven_columns);
    }
  }
  FillInDefaults(today, board);

  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (int d : changed) pending.counts.emplace_back(d, FormatNumber(board.doors[d].uses));
  const std::string lines = pending.heldLines + pending.logLines;
  const bool in_flight = !lines.empty() || !pending.queuedFiles.empty();
  if (in_flight) WritePendingRecord(host, pending);
  SaveStatistics(host, board);
  OptionalOutputs optional(report);  // the settings' files: none stops the door
  // The log's lines stay in the pending record until they are written, for
  // the next run to write; a file that is not a log quorl writes is left
  // alone, and its lines with it.
  bool log_settled = true;
  if (!lines.empty()) {
    log_settled = false;
    optional.Try([&] {
      std::optional<FatalError> refused = AppendLinesToLog(host, log_path, lines);
      log_settled = true;
      if (refused) throw *refused;
      if (logged != nullptr && !excluded && door != 0) {
        // The use this run logged, for the line of its door session's end.
        *logged = LoggedStart{log_path,
                              now,
                              caller.node,
                              door,
                              std::string(board.doors[door].name),
                              std::string(board.LastUser(door))};
      }
    });
  }
  RemoveQueuedUses(host, pending.queuedFiles);
  if ((in_flight || settled.found || marked) && log_settled) RemovePendingRecord(host);

  WriteDoorScreen(host, board);
  WriteRipList(host, board);
  const auto write_lists = [&](const Settings& lists) {
    WriteListForms(host, lists, date, DoorScreenTokens(board));
  };
  optional.TryEach(
      settings.lists.size(), [&] { write_lists(settings); },
      [&](size_t i) { write_lists(OnlyList(settings, i)); });
  if (!changed.empty()) {
    optional.TryEach(
        BulletinOutputs(settings), [&] { WriteBulletins(host, settings, board, date); },
        [&](size_t i) { WriteBulletins(host, OnlyBulletinOutput(settings, i), board, date); });
  }
  return optional.failed() ? RunOutcome::kIncomplete : RunOutcome::kRecorded;
}

}  // namespace quorl
