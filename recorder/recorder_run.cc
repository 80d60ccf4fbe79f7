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
#include "history/kept_files.h"
#include "history/log_writer.h"
#include "recorder/door_screen.h"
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
  // Cut and made safe here, where it is stored, whichever record it came from.
  board.SetLastUser(door, board.Keep(ShownCallerName(std::string(caller))));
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
                        const Settings& settings, std::optional<LoggedStart>* logged) {
  TextStore texts;
  const Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const DropFileCaller caller = ReadCaller(host, board.root, drop_file);
  const int door = DoorToCount(board, door_number);
  // Door 0 saves nothing, and a caller not counted is counted nowhere.
  if (door == 0 || IsExcludedCaller(settings, caller.name)) return RunOutcome::kRecorded;
  const LocalTime now = host.Now();
  QueueUse(host, {now, caller.node, door, caller.name, std::nullopt, ""});
  if (logged != nullptr && settings.history) {
    // The session's end follows its use into the queue.
    *logged =
        LoggedStart{LogPath(settings), now, caller.node, door, std::string(board.doors[door].name),
                    caller.name,       true};
  }
  return RunOutcome::kQueued;
}

}  // namespace

namespace {

// The history log of a run with [history]: its path, and the columns its
// header names.
struct HistoryLog {
  std::string path;
  bool sevenColumns = true;
};

std::optional<HistoryLog> FindHistoryLog(Host& host, const Settings& settings) {
  if (!settings.history) return std::nullopt;
  HistoryLog log{LogPath(settings)};
  log.sevenColumns = LogHasSevenColumns(host, log.path);
  return log;
}

// What was in flight when the run took the lock: an earlier run's record,
// settled, and the queue, taken (left alone while a record that is not
// believed is there).
struct InFlight {
  Settled settled;
  TakenQueue queue;
  // The operator's lines for what is not believed.
  std::vector<std::string> Refused() const {
    std::vector<std::string> lines = queue.refused;
    if (settled.Refused()) lines.insert(lines.begin(), settled.refusal);
    return lines;
  }
};

InFlight SettleInFlight(Host& host, const Board& board, const std::optional<HistoryLog>& log) {
  InFlight in_flight;
  in_flight.settled = SettlePendingRecord(host, board, log ? &log->path : nullptr);
  if (!in_flight.settled.Refused()) {
    in_flight.queue =
        TakeQueuedUses(host, board, in_flight.settled.countQueueAnew, in_flight.settled.recordKept);
  }
  return in_flight;
}

// The run's changes: its record (pending_record.h) and the doors it counts.
struct Changes {
  PendingRecord record;
  std::vector<int> doors;
};

// Counts the queued uses, in the order they were made, and logs the queued
// sessions' ends; the record starts with the lines an earlier run's record
// left for the log.
Changes CountQueuedUses(Board& board, const InFlight& in_flight,
                        const std::optional<HistoryLog>& log) {
  Changes changes;
  changes.record.heldLines = in_flight.settled.missingLines;
  for (const QueuedUse& use : in_flight.queue.entries) {
    changes.record.queuedFiles.push_back(use.file);
    const std::string_view door_name = board.doors[use.door].name;
    if (use.end) {  // a door session's end: a line of the log alone
      if (log && log->sevenColumns) {
        changes.record.logLines += SessionEndLine(
            {use.time, use.node, use.door, door_name, ShownCallerName(use.caller)}, *use.end);
      }
      continue;
    }
    CountUse(board, use.door, use.caller, DateText(use.time.date));
    changes.doors.push_back(use.door);
    if (log) {
      changes.record.logLines += UseLogLine(
          {use.time, use.node, use.door, door_name, board.LastUser(use.door)}, log->sevenColumns);
    }
  }
  return changes;
}

// Counts this run's own use; true when it is a use the log is to hold (a
// door other than 0, a caller who is counted).
bool CountThisUse(Board& board, const Settings& settings, const DropFileCaller& caller, int door,
                  const LocalTime& now, const std::optional<HistoryLog>& log, Changes& changes) {
  if (IsExcludedCaller(settings, caller.name)) return false;  // counted nowhere
  CountUse(board, door, caller.name, DateText(now.date));
  if (door == 0) return false;
  changes.doors.push_back(door);
  if (log) {
    changes.record.logLines += UseLogLine(
        {now, caller.node, door, board.doors[door].name, board.LastUser(door)}, log->sevenColumns);
  }
  return true;
}

// The changed doors' new counts, once each, into the record.
void CountsIntoRecord(const Board& board, Changes& changes) {
  std::vector<int>& doors = changes.doors;
  std::sort(doors.begin(), doors.end());
  doors.erase(std::unique(doors.begin(), doors.end()), doors.end());
  for (int d : doors) changes.record.counts.emplace_back(d, FormatNumber(board.doors[d].uses));
}

// How the append of the record's lines went.
enum class LogAppend {
  kNothing,   // no lines to append
  kAppended,  // in the log
  kRefused,   // a file that is not a log quorl writes: left alone, the lines with it
  kFailed,    // not written: the lines stay in the record for the next run
};

// Appends the record's lines to the log; a failure is told as a file of the
// settings not written.
LogAppend AppendRecordLines(Host& host, const std::optional<HistoryLog>& log,
                            std::string_view lines, OptionalOutputs& optional) {
  if (lines.empty()) return LogAppend::kNothing;
  assert(log);
  try {
    if (const std::optional<FatalError> refusal = AppendLinesToLog(host, log->path, lines)) {
      optional.Try([&] { throw *refusal; });
      return LogAppend::kRefused;
    }
    return LogAppend::kAppended;
  } catch (const FatalError& error) {
    optional.Try([&] { throw error; });
    return LogAppend::kFailed;
  }
}

// The door lists, and the bulletins when a count changed.
void Publish(Host& host, const Settings& settings, const Board& board, Date date,
             bool counts_changed, OptionalOutputs& optional) {
  WriteDoorScreen(host, board);
  WriteRipList(host, board);
  const auto write_lists = [&](const Settings& lists) {
    WriteListForms(host, lists, date, DoorScreenTokens(board));
  };
  optional.TryEach(
      settings.lists.size(), [&] { write_lists(settings); },
      [&](size_t i) { write_lists(OnlyList(settings, i)); });
  if (counts_changed) {
    optional.TryEach(
        BulletinOutputs(settings), [&] { WriteBulletins(host, settings, board, date); },
        [&](size_t i) { WriteBulletins(host, OnlyBulletinOutput(settings, i), board, date); });
  }
}

}  // namespace

RunOutcome RecordDoorUse(Host& host, std::string_view command_text, const Settings& settings,
                         ByteSink& report, std::optional<LoggedStart>* logged) {
  const Number door_number = ParseNumber(command_text);
  const DropFileChoice drop_file = ChooseDropFile(host, settings);
  const auto board_lock = TryLockBoard(host);  // held until the last file is replaced
  if (board_lock == nullptr) return QueueDoorUse(host, door_number, drop_file, settings, logged);
  const LocalTime now = host.Now();  // the one clock reading: the log's time and the date
  const std::string today = DateText(now.date);

  TextStore texts;  // the bytes the board's texts are views into
  Board board = ReadConfiguration(host, texts, NameLines::kRequired);
  const DropFileCaller caller = ReadCaller(host, board.root, drop_file);
  CheckSettingsOutputs(host, settings, board, FilesKeptByTheRun(settings));  // before any write
  LoadStatistics(host, texts, today, board);
  const int door = DoorToCount(board, door_number);
  const std::optional<HistoryLog> log = FindHistoryLog(host, settings);

  // What an earlier run left in flight is settled first, then the uses that
  // waited for the lock are counted, in the order they were made, before
  // this run's own (see pending_record.h for why no kill loses or doubles
  // one). A record that is not believed is left, and the queue with it,
  // until the operator has looked; this run counts its own use all the same.
  const InFlight in_flight = SettleInFlight(host, board, log);
  const std::vector<std::string> refused = in_flight.Refused();
  for (const std::string& note : refused) report.Append(note);
  Changes changes = CountQueuedUses(board, in_flight, log);
  const bool logs_this_use = CountThisUse(board, settings, caller, door, now, log, changes);
  FillInDefaults(today, board);
  CountsIntoRecord(board, changes);

  const PendingRecord& record = changes.record;
  const std::string lines = record.heldLines + record.logLines;
  const bool recorded =
      !in_flight.settled.Refused() && (!lines.empty() || !record.queuedFiles.empty());
  if (recorded) WritePendingRecord(host, record);
  SaveStatistics(host, board);

  OptionalOutputs optional(report);  // the settings' files: none stops the door
  const LogAppend appended = AppendRecordLines(host, log, lines, optional);
  RemoveQueuedUses(host, record.queuedFiles);
  // The record goes once its lines are settled; lines not written stay in
  // it for the next run to write.
  if (appended != LogAppend::kFailed && !in_flight.settled.Refused() &&
      (recorded || in_flight.settled.found || in_flight.queue.flagTaken)) {
    RemovePendingRecord(host);
  }
  if (logged != nullptr && logs_this_use &&
      (appended == LogAppend::kAppended || appended == LogAppend::kFailed)) {
    // The use this run logged, for the line of its door session's end; one
    // whose line waits in the record for the next run has its session's end
    // queued, to follow it.
    *logged = LoggedStart{log->path,
                          now,
                          caller.node,
                          door,
                          std::string(board.doors[door].name),
                          std::string(board.LastUser(door)),
                          appended == LogAppend::kFailed};
  }

  Publish(host, settings, board, now.date, !changes.doors.empty(), optional);
  const bool told = optional.failed() || !refused.empty();
  return told ? RunOutcome::kIncomplete : RunOutcome::kRecorded;
}

}  // namespace quorl
