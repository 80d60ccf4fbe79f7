#include "host/lock_wait.h"

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quorl {
namespace {

// What the waiting thread and the run share: the system's answer, or that
// the run has given up on it.
struct Wait {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  bool givenUp = false;
  int result = 0;
};

}  // namespace

int WaitForLock(std::chrono::milliseconds wait, const LockCalls& calls) {
  if (const int err = calls.tryTake(); err != EAGAIN) {
    if (err != 0) calls.close();
    return err;
  }
  auto shared = std::make_shared<Wait>();
  std::thread waiter([shared, calls] {
    const int result = calls.take();
    std::unique_lock lock(shared->mutex);
    if (shared->givenUp) {
      lock.unlock();
      calls.close();
      return;
    }
    shared->done = true;
    shared->result = result;
    shared->answered.notify_one();
  });
  std::unique_lock lock(shared->mutex);
  if (!shared->answered.wait_for(lock, wait, [&] { return shared->done; })) {
    shared->givenUp = true;
    lock.unlock();
    waiter.detach();  // it closes the handle once the system answers
    return EAGAIN;
  }
  lock.unlock();
  waiter.join();
  if (shared->result != 0) calls.close();
  return shared->result;
}

}  // namespace quorl
