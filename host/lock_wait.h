#ifndef QUORL_HOST_LOCK_WAIT_H_
#define QUORL_HOST_LOCK_WAIT_H_

#include <chrono>
#include <functional>

namespace quorl {

// The board lock's wait, the same on every system: calls `try_lock` (0 when
// it took the lock, EAGAIN while another run holds it, else an errno value)
// until it takes the lock or fails otherwise, pausing between tries (1 ms at
// first, doubling up to 20 ms). Gives EAGAIN once `wait` has passed with the
// lock still held.
int WaitForLock(std::chrono::milliseconds wait, const std::function<int()>& try_lock);

}  // namespace quorl

#endif  // QUORL_HOST_LOCK_WAIT_H_
