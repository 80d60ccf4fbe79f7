#include "host/lock_wait.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace quorl {

int WaitForLock(std::chrono::milliseconds wait, const std::function<int()>& try_lock) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const int err = try_lock();
    if (err != EAGAIN || std::chrono::steady_clock::now() >= deadline) return err;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace quorl
