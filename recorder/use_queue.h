// The queue of uses and door sessions' ends that waited for the board lock
// in vain: a run that cannot take the lock in time leaves its entry in a
// file of its own, and the next run that holds the lock counts it.
//
// A queued entry is written to a scratch file (QUORL.Q and six letters or
// digits), made durable, and renamed to its own name (QUORL.U and the same
// six): a file by that name is whole. The flag QUORL.QUE (an empty file)
// tells the next run holding the lock to look, so a run on a board with no
// queued entry pays one failed status check. The flag is made durably (an
// empty scratch file renamed to its name, so that no run holds it open)
// after the entry's scratch file is there and before its rename, and again
// after the rename:
//   - a kill before the rename leaves no entry (the run ends non-zero), at
//     most a scratch file that the next run to look removes;
//   - a kill after it leaves the entry and the flag made before it, unless
//     a run holding the lock took that flag in between. That run listed the
//     queue while the scratch file was there: it finds the file still open
//     (or renamed away as it looked), and sets the flag again itself.
// A run holding the lock that removes a scratch file closed but not yet
// renamed makes the queuing run's rename fail; the queuing run then queues
// its entry anew.
//
// A queued file is one line: "QUORL QUEUED", the kind (U for a use, S for a
// session's end), the time, the node, the door, the seconds and the status
// (empty for a use), the caller, and the checksum of all before it
// (record_check.h), separated by commas, then CR LF. A file in the form of
// an older quorl ("time,node,door,caller" and CR LF, written by the same
// rename) is read as a use. Either is believed only when its time is a log
// time, its door a door of the board, and its caller one quorl stores.
#ifndef QUORL_RECORDER_USE_QUEUE_H_
#define QUORL_RECORDER_USE_QUEUE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/in_flight_files.h"
#include "history/log_entry.h"
#include "host/host.h"

namespace quorl {

// The operator's note, on standard error alone, of a use left in the queue.
inline constexpr char kQueuedUseNote[] =
    "quorl: another run still held the board lock; this use is queued, and the next run "
    "counts it\n";
// The same for a door session's end.
inline constexpr char kQueuedSessionNote[] =
    "quorl: another run still held the board lock; this door session's end is queued, and the "
    "next run logs it\n";
inline constexpr char kQueueScratchPrefix[] = "QUORL.Q";
inline constexpr char kQueuedUsePrefix[] = "QUORL.U";

// The largest queued file read; a larger one is no queued entry.
inline constexpr size_t kMaxQueuedFile = 64 * 1024;

struct QueuedUse {
  LocalTime time;  // when the use began (its run started to wait, or was counted)
  std::optional<int> node;
  int door = 0;
  std::string caller;  // as QUORL.STA stores the caller (code page 437)
  // A door session's end: the seconds played and the status; nothing for a use.
  std::optional<SessionEnd> end;
  std::string file;  // the queued file, once read from the queue
};

// A queued file's text (see the file's head).
std::string QueuedUseText(const QueuedUse& use);
// The entry a file holds, or nothing, with the reason in `*refusal`, when
// it is not one quorl queued for `board`.
std::optional<QueuedUse> ParseQueuedUse(std::string_view text, const Board& board,
                                        std::string* refusal = nullptr);

// True for a name of the queue's files: QUORL.U and six letters or digits.
bool IsQueuedFileName(std::string_view name);

// Leaves `use` in the queue, durably, without the board lock; gives its
// file's name. Any failure is fatal, naming the file.
std::string QueueUse(Host& host, const QueuedUse& use);

// The entries queued, in the order they were made (by their time, a use
// before a session's end, then by their file's name), once the flag is
// removed; none, at the cost of one status check, when the flag is not
// there (and `look_anyway` is false). Under the board lock only.
//
// The flag is renamed to QUORL.PEN (pending_record.h) before the listing: an
// entry renamed into the queue before that is listed, one renamed after it
// sets the flag again for the next run, and a kill before the record is
// whole leaves the mark that the queue is to be counted anew. A flag that
// cannot be renamed (open in a queuing run, on Windows) is left, the mark
// itself, and the queue is listed all the same. A file of the queue's name
// that is not an entry quorl queued is left alone, and told.
struct TakenQueue {
  std::vector<QueuedUse> entries;
  bool flagTaken = false;            // the flag became QUORL.PEN
  std::vector<std::string> refused;  // one line for the operator for each file left alone
};
// With `keep_record` (a whole record is at QUORL.PEN) the flag is removed,
// not renamed over it.
TakenQueue TakeQueuedUses(Host& host, const Board& board, bool look_anyway, bool keep_record);

// Removes the files of entries that are counted: names of the queue's
// files alone. Under the board lock only.
void RemoveQueuedUses(Host& host, const std::vector<std::string>& files);

}  // namespace quorl

#endif  // QUORL_RECORDER_USE_QUEUE_H_
