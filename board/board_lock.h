#ifndef QUORL_BOARD_BOARD_LOCK_H_
#define QUORL_BOARD_BOARD_LOCK_H_

#include <chrono>
#include <memory>

#include "host/host.h"

namespace quorl {

// How long a run waits for another run on the same board to finish: far
// longer than any run takes.
inline constexpr std::chrono::milliseconds kBoardLockWait{5000};

// Takes the board lock for the rest of the run (until the returned object is
// destroyed): the lock of the configuration file's place in the working
// directory. When another run still holds it after kBoardLockWait, the run
// fails with "Permission denied" before anything is read or written.
std::unique_ptr<FileLock> LockBoard(Host& host);
// The same, but nothing (no error) when another run still holds the lock
// after kBoardLockWait, for a run that has somewhere else to leave its work.
std::unique_ptr<FileLock> TryLockBoard(Host& host);

}  // namespace quorl

#endif  // QUORL_BOARD_BOARD_LOCK_H_
