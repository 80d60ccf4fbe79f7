#ifndef QUORL_HOST_LOCK_WAIT_H_
#define QUORL_HOST_LOCK_WAIT_H_

#include <chrono>
#include <functional>

namespace quorl {

// What a system's lock offers the board lock's wait. Each call returns 0 or
// an errno value.
struct LockCalls {
  // Takes the lock when it is free; EAGAIN while another process holds it.
  std::function<int()> tryTake;
  // Waits in the system until the lock is granted: the system queues the
  // waiting runs, so they are let in in about the order they came.
  std::function<int()> take;
  // Closes the handle the lock is taken on, which lets a granted lock go.
  std::function<void()> close;
};

// The board lock's wait, the same on every system: takes the lock at once
// when it is free, else waits for it in the system (calls.take, on a thread
// of its own) for at most `wait`. Gives 0 holding the lock, or an errno value
// (EAGAIN when another process still held the lock after `wait`) with the
// handle closed. A wait given up on goes on until the system answers; the
// handle is closed then, the lock let go at once if it was granted.
int WaitForLock(std::chrono::milliseconds wait, const LockCalls& calls);

}  // namespace quorl

#endif  // QUORL_HOST_LOCK_WAIT_H_
