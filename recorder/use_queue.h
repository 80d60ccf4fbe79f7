// The queue of uses that waited for the board lock in vain: a run that
// cannot take the lock in time leaves its use in a file of its own, and the
// next run that holds the lock counts it.
//
// A queued use is written to a scratch file (QUORL.Q and six letters or
// digits), made durable, and renamed to its own name (QUORL.U and the same
// six): a file by that name is whole. Then the flag QUORL.QUE is made
// (an empty file), which tells the next run holding the lock to look. So a
// run on a board with no queued use pays one failed status check.
#ifndef QUORL_RECORDER_USE_QUEUE_H_
#define QUORL_RECORDER_USE_QUEUE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace quorl {

inline constexpr char kQueueFlagFile[] = "QUORL.QUE";

// The operator's note, on standard error alone, of a use left in the queue.
inline constexpr char kQueuedUseNote[] =
    "quorl: another run still held the board lock; this use is queued, and the next run "
    "counts it\n";
inline constexpr char kQueueScratchPrefix[] = "QUORL.Q";
inline constexpr char kQueuedUsePrefix[] = "QUORL.U";

struct QueuedUse {
  LocalTime time;  // when the run that queued it started to wait
  std::optional<int> node;
  int door = 0;
  std::string caller;  // as the drop file names the caller (code page 437)
  std::string file;    // the queued use's file, once read from the queue
};

// A queued use's file: "time,node,door,caller" and CR LF (the caller last,
// taken to the line's end; it holds no line end).
std::string QueuedUseText(const QueuedUse& use);
// The use a file holds, or nothing when it is not one.
std::optional<QueuedUse> ParseQueuedUse(std::string_view text);

// Leaves `use` in the queue, durably, without the board lock. Any failure is
// fatal, naming the file.
void QueueUse(Host& host, const QueuedUse& use);

// The uses queued, in the order they were made (by their time, then by
// their file's name), once the flag is removed; none, at the cost of one
// status check, when the flag is not there (and `look_anyway` is false). A
// file that is not a queued use is left alone. Under the board lock only.
//
// The flag is renamed to QUORL.PEN (pending_record.h) before the listing: a
// use renamed into the queue before that is listed, one renamed after it
// sets the flag again for the next run, and a kill before the record is
// whole leaves the mark that the queue is to be counted anew.
// `*marked` tells whether the flag became QUORL.PEN.
std::vector<QueuedUse> TakeQueuedUses(Host& host, bool look_anyway, bool* marked);

// Removes the files of uses that are counted. Under the board lock only.
void RemoveQueuedUses(Host& host, const std::vector<std::string>& files);

}  // namespace quorl

#endif  // QUORL_RECORDER_USE_QUEUE_H_
