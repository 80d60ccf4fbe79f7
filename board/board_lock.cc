/*
 * Takes the board lock through one shared path, which waits up to kBoardLockWait. The two entry
 * points differ only when the lock is still held after that: LockBoard throws, TryLockBoard
 * returns null.
 */
#include "board/board_lock.h"

#include <cerrno>
#include <string>

#include "board/configuration.h"
#include "board/error_sites.h"
#include "util/fatal_error.h"

namespace quorl {

namespace {

std::unique_ptr<FileLock> TakeBoardLock(Host& host, bool fail_when_held) {
  std::unique_ptr<FileLock> lock;
  if (int err = host.LockFile(kConfigurationFile, kBoardLockWait, &lock)) {
    // Only EAGAIN, a lock still held, may give null; any other error throws for TryLockBoard as
    // well.
    if (err == EAGAIN && !fail_when_held) return nullptr;
    // The wait is in milliseconds: 5000 / 1000 reads "5 s".
    std::string reason = err == EAGAIN ? "another run still holds the board lock after " +
                                             std::to_string(kBoardLockWait.count() / 1000) + " s"
                                       : ErrnoReason(err);
    throw FatalError(ErrorTextForErrno(err, FileOp::kRead), site::kLockBoard,
                     "the working directory: " + reason);
  }
  return lock;
}

}  // namespace

std::unique_ptr<FileLock> LockBoard(Host& host) {
  return TakeBoardLock(host, true);
}
std::unique_ptr<FileLock> TryLockBoard(Host& host) {
  return TakeBoardLock(host, false);
}

}  // namespace quorl
