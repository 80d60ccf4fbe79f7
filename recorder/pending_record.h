// The record of a run's changes in flight, QUORL.PEN beside QUORL.STA, so
// that a kill between two writes loses nothing and counts nothing twice.
//
// A run that logs a use (with [history]) or counts queued uses writes the
// record, durably, before it replaces QUORL.STA: each door it changed with
// its count as QUORL.STA is to hold it, the queued uses' files it counted,
// and the log lines it is to append. Once QUORL.STA is replaced, the lines
// appended and the queued files removed, it removes the record.
//
// The next run that holds the board lock settles a record left behind
// before it changes anything. QUORL.STA holds the record's changes when
// every door named has the count named: then the log lines that are not yet
// at the log's end (a kill may have come before the append or cut it short)
// are appended with that run's own, and the queued files removed; they are
// never counted again.
// Otherwise QUORL.STA was never replaced: the record is dropped, and the
// queued files, still there, are counted anew. Since every run settles the
// record first, no other run can change a count in between. (A count so
// large that adding one leaves it as it was cannot tell the two apart; it is
// far beyond any board's.)
//
// Counting queued uses begins by renaming the queue's flag to the record's
// name: an empty record (the flag, renamed) means that queued uses were
// being counted, and they are counted anew. A whole record left behind is
// not replaced so (it may hold lines the log lacks): the flag is removed
// instead, and a whole record found always has the queue looked at, so the
// record is the call to look until the run's own replaces it. The record itself replaces it
// whole (a scratch file renamed over it), so it is the flag, the old record
// or the new one, never a part of one. (A record of an older quorl, written
// in place, can be cut short by a kill: one with no END line is taken as
// the flag, which is what it was.)
//
// A record is believed only when it is whole and its own: its checksum
// (record_check.h) matches, each door is a door of the board, each file a
// name of the queue's files, and each log line one the log's writer makes
// for a door of the board. Anything else under its name (a record of an
// older quorl, which has no checksum, a directory, bytes of any other kind)
// is left as it is and told to the operator; while it is there, runs count
// their own uses without a record of their own and leave the queue alone,
// so nothing it names is removed, counted or logged.
#ifndef QUORL_RECORDER_PENDING_RECORD_H_
#define QUORL_RECORDER_PENDING_RECORD_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/in_flight_files.h"
#include "host/host.h"

namespace quorl {

struct PendingRecord {
  std::vector<std::pair<int, std::string>> counts;  // a door and its count's text
  std::vector<std::string> queuedFiles;
  // Lines of uses that QUORL.STA held already (an earlier record's that the
  // log never got: a log that could not be written), then the lines of
  // this record's counts; whole lines, each ending CR LF.
  std::string heldLines;
  std::string logLines;
};

// "QUORL PENDING 2", then "D door count", "F file", "K line" (held) and
// "L line" lines, each ending CR LF, and "END" and the checksum of all the
// bytes before it last.
std::string PendingText(const PendingRecord& record);
// The record, or nothing, with the reason in `*refusal`, when the text is
// not a whole record of this form whose lines are all a board's own (see
// the file's head).
std::optional<PendingRecord> ParsePendingRecord(std::string_view text, const Board& board,
                                                std::string* refusal = nullptr);

// Writes the record durably over any record there.
void WritePendingRecord(Host& host, const PendingRecord& record);
void RemovePendingRecord(Host& host);

// What settling an earlier run's record left to do.
struct Settled {
  bool fileThere = false;       // QUORL.PEN is there (it stays until the run removes it)
  bool countQueueAnew = false;  // the queue is to be listed, the flag or none
  bool recordKept = false;      // a whole record is there: the flag is not to replace it
  std::string missingLines;     // lines of counted uses that the log does not have yet
  // What is there is no record to believe: the operator's line for it. The
  // run leaves it, and the queue, alone and writes no record of its own.
  std::string refusal;
  bool Refused() const { return !refusal.empty(); }
};

// Settles a record that an earlier run left (see the file's head) against
// the statistics just loaded and the log at `log_path` (none without a
// history). The queued files it counted are removed when QUORL.STA holds
// them; the missing lines are for the run to append, after its own record
// (which carries them as held lines) is written, so that a log that cannot
// be written never stops a use being counted.
Settled SettlePendingRecord(Host& host, const Board& board, const std::string* log_path);

// The lines of `lines` that the log at `path` does not end with: a kill can
// come before an append or cut one short after any of its whole lines. A
// last line of the log without its line end is not counted as there.
std::string_view LinesMissingFromLog(Host& host, const std::string& path, std::string_view lines);

}  // namespace quorl

#endif  // QUORL_RECORDER_PENDING_RECORD_H_
