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
#include "history/repeat_use.h"
#include "history/settings_check.h"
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
  if (door == 0 || IsExcludedCaller(settings, caller.name)) return RunOutcome::kNotCounted;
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

// The history log of a run with [history]: its path, and its head, read
// once: the columns it names, handed on to the append.
struct HistoryLog {
  std::string path;
  LogHead head;
  bool sevenColumns = true;
};

std::optional<HistoryLog> FindHistoryLog(Host& host, const Settings& settings) {
  if (!settings.history) return std::nullopt;
  HistoryLog log{LogPath(settings), ReadLogHead(host, LogPath(settings))};
  log.sevenColumns = log.head.SevenColumns();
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

// The judge of repeat uses, with [count] repeat (repeat_use.h).
std::optional<RepeatUses> RepeatJudge(Host& host, const Settings& settings,
                                      const std::optional<HistoryLog>& log,
                                      const InFlight& in_flight) {
  if (settings.repeatSeconds == 0 || !log) return std::nullopt;
  return std::optional<RepeatUses>(std::in_place, host, log->path, settings.repeatSeconds,
                                   in_flight.settled.missingLines);
}

// Counts the queued uses, in the order they were made (a repeat, judged by
// its own time, not), and logs the queued sessions' ends; the record starts
// with the lines an earlier run's record left for the log.
Changes CountQueuedUses(Board& board, const InFlight& in_flight,
                        const std::optional<HistoryLog>& log, std::optional<RepeatUses>& repeats) {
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
    if (repeats && repeats->IsRepeat(use.time, use.door, door_name, use.caller)) continue;
    CountUse(board, use.door, use.caller, DateText(use.time.date));
    changes.doors.push_back(use.door);
    if (log) {
      changes.record.logLines += UseLogLine(
          {use.time, use.node, use.door, door_name, board.LastUser(use.door)}, log->sevenColumns);
    }
  }
  return changes;
}

// What became of this run's own use.
enum class ThisUse {
  kNotLogged,  // door 0, or a caller not counted
  kLogged,     // counted, and a use the log is to hold
  kRepeat,     // a repeat: not counted, its session's end logged alone
};

// Counts this run's own use.
ThisUse CountThisUse(Board& board, const Settings& settings, const DropFileCaller& caller,
                     int door, const LocalTime& now, const std::optional<HistoryLog>& log,
                     std::optional<RepeatUses>& repeats, Changes& changes) {
  if (IsExcludedCaller(settings, caller.name)) return ThisUse::kNotLogged;  // counted nowhere
  if (door != 0 && repeats && repeats->IsRepeat(now, door, board.doors[door].name, caller.name)) {
    return ThisUse::kRepeat;
  }
  CountUse(board, door, caller.name, DateText(now.date));
  if (door == 0) return ThisUse::kNotLogged;
  changes.doors.push_back(door);
  if (log) {
    changes.record.logLines += UseLogLine(
        {now, caller.node, door, board.doors[door].name, board.LastUser(door)}, log->sevenColumns);
  }
  return ThisUse::kLogged;
}

// The changed doors' new counts, once each, into the record.
void CountsIntoRecord(const Board& board, Changes& changes) {
  std::vector<int>& doors = changes.doors;
  std::sort(doors.begin(), doors.end());
  doors.erase(std::unique(doors.begin(), doors.end()), doors.end());
  for (int d : doors) changes.record.counts.emplace_back(d, FormatNumber(board.doors[d].uses));
}

// Saves the run's changes: its record first (pending_record.h), when it has
// lines or queued files to keep and no record that is not believed is
// there, then QUORL.STA. True when the record was written.
bool SaveChanges(Host& host, const Board& board, const InFlight& in_flight,
                 const PendingRecord& record) {
  const bool writes_record = !in_flight.settled.Refused() &&
                             (!record.heldLines.empty() || !record.logLines.empty() ||
                              !record.queuedFiles.empty());
  if (writes_record) WritePendingRecord(host, record);
  SaveStatistics(host, board);
  return writes_record;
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
    AppendLinesToLog(host, log->path, lines, log->head);
    return LogAppend::kAppended;
  } catch (const FatalError& error) {
    optional.Tell(error);
    return IsLogRefusal(error) ? LogAppend::kRefused : LogAppend::kFailed;
  }
}

// What was in flight is done with once the record's lines are settled: the
// queued files it counted go, then QUORL.PEN (the run's record, the flag, or
// the record an earlier run left). Lines not written keep it for the next
// run to write; a record not believed stays for the operator.
void ClearInFlight(Host& host, const InFlight& in_flight, const PendingRecord& record,
                   bool record_written, LogAppend appended) {
  RemoveQueuedUses(host, record.queuedFiles);
  if (appended != LogAppend::kFailed && !in_flight.settled.Refused() &&
      (record_written || in_flight.settled.fileThere || in_flight.queue.flagTaken)) {
    RemovePendingRecord(host);
  }
}

// The door lists, and the bulletins when a count changed.
void Publish(Host& host, const Settings& settings, const Board& board, Date date,
             bool counts_changed, OptionalOutputs& optional) {
  WriteDoorScreen(host, board);
  WriteRipList(host, board);
  optional.TryEach(
      settings.lists.size(),
      [&] { WriteListForms(host, settings, date, DoorScreenTokens(board)); },
      [&](size_t i) { WriteListForm(host, settings, i, date, DoorScreenTokens(board)); });
  if (counts_changed) {
    optional.TryEach(
        BulletinOutputCount(settings), [&] { WriteBulletins(host, settings, board, date); },
        [&](size_t i) { WriteBulletinOutput(host, settings, i, board, date); });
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
  CheckWholeSettings(host, settings, board);  // before any write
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
  std::optional<RepeatUses> repeats = RepeatJudge(host, settings, log, in_flight);
  Changes changes = CountQueuedUses(board, in_flight, log, repeats);
  const ThisUse this_use = CountThisUse(board, settings, caller, door, now, log, repeats, changes);
  FillInDefaults(today, board);
  CountsIntoRecord(board, changes);

  const PendingRecord& record = changes.record;
  const bool record_written = SaveChanges(host, board, in_flight, record);

  OptionalOutputs optional(report);  // the settings' files: none stops the door
  const LogAppend appended =
      AppendRecordLines(host, log, record.heldLines + record.logLines, optional);
  ClearInFlight(host, in_flight, record, record_written, appended);
  const bool repeat = this_use == ThisUse::kRepeat;
  if (logged != nullptr && (this_use == ThisUse::kLogged || repeat) &&
      (appended == LogAppend::kAppended || appended == LogAppend::kFailed ||
       (repeat && appended == LogAppend::kNothing))) {
    // The use this run logged (or the repeat, whose session's end the log
    // holds alone), for the line of its door session's end; one whose line
    // waits in the record for the next run (or a repeat after lines that
    // wait) has its session's end queued, to follow it.
    *logged = LoggedStart{log->path,
                          now,
                          caller.node,
                          door,
                          std::string(board.doors[door].name),
                          repeat ? ShownCallerName(caller.name) : std::string(board.LastUser(door)),
                          appended == LogAppend::kFailed};
  }

  Publish(host, settings, board, now.date, !changes.doors.empty(), optional);
  const bool told = optional.failed() || !refused.empty();
  return told      ? RunOutcome::kIncomplete
         : this_use == ThisUse::kLogged ? RunOutcome::kRecorded
                   : RunOutcome::kNotCounted;
}

}  // namespace quorl
