#ifndef QUORL_RECORDER_RECORDER_RUN_H_
#define QUORL_RECORDER_RECORDER_RUN_H_

#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "history/log_writer.h"
#include "host/host.h"
#include "util/byte_sink.h"
#include "util/number.h"

namespace quorl {

// The command text: the arguments joined by single blanks, leading blanks
// removed, cut at the first CR or NUL, letters a-z in upper case.
std::string CommandText(const std::vector<std::string>& args);

// One run of the recorder: the door number from the command text, the caller
// from the drop file; records the use in QUORL.STA, then rewrites the door
// list screen and the RIP door list. Door 0 (what a missing or non-numeric
// argument gives) records nothing that is saved. A door number below 0 or
// above the last door that the statistics file and the lists hold (door 3 of
// a door count of 2.6 included) is "Subscript out of range" before anything
// is written.
// With settings (quorl.toml), the drop file may be another, a caller on the
// settings' list is not counted (the lists are still rewritten), and a
// counted use of a door other than 0 is appended to the history log once
// QUORL.STA holds it. The files of the settings come after the board's own:
// one that cannot be written (a log that is not one quorl writes, too) is
// told on `report` (optional_outputs.h) and the others are still written.
// A run that cannot take the board lock in time leaves its use in the queue
// (use_queue.h) for the next run that holds the lock.
enum class RunOutcome {
  kRecorded,    // the use counted, everything written
  kNotCounted,  // door 0, or a caller not counted: the use counts nowhere; all else written
  kQueued,      // the use waits in the queue
  kIncomplete,  // a file of the settings was not written, or a file in flight not believed
};
// The use the log holds, when it does, is kept in `logged` for the line of
// its door session's end; so is a use queued on a board with a history,
// whose session's end is then queued after it.
// A queued file or a pending record that is not believed (record_check.h)
// is told on `report`, one line each (each line one Append: LinesSink keeps
// them as values), and the run is kIncomplete.
struct LoggedStart {
  std::string log;  // the log's path
  LocalTime time;
  std::optional<int> node;
  int door = 0;
  std::string doorName, caller;  // code page 437, as logged
  bool queued = false;  // the use's line waits (in the queue, or the record): queue the end
  LoggedUse Use() const { return {time, node, door, doorName, caller}; }
};
RunOutcome RecordDoorUse(Host& host, std::string_view command_text,
                         ByteSink& report = StandardErrorSink(),
                         std::optional<LoggedStart>* logged = nullptr);
// The same with the settings already read.
RunOutcome RecordDoorUse(Host& host, std::string_view command_text, const Settings& settings,
                         ByteSink& report = StandardErrorSink(),
                         std::optional<LoggedStart>* logged = nullptr);

// The steps of a use that are the recorder's own.
// The door that `door_number` names, 0 to the last door, or "Subscript out
// of range".
int DoorToCount(const Board& board, Number door_number);
// One more use of `door` by `caller` on `today`.
void CountUse(Board& board, int door, std::string_view caller, std::string_view today);

}  // namespace quorl

#endif  // QUORL_RECORDER_RECORDER_RUN_H_
