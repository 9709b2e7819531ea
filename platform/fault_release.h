#pragma once
// Locks that a caught fault releases. The handler fault guard
// (fault_guard.h) leaves a faulting handler by a jump that runs no
// destructors, so a lock the handler held would stay locked for good. Locks
// that guarded code may hold (the send lock, the chat session's lock, the heap
// lock) are taken through ReleasedOnFault: while held it is registered with
// the calling thread, and the guard releases, newest first, every lock
// registered since it began.
#include <cstddef>

namespace platform {

// The calling thread's count of registered locks (a guard notes it first).
size_t HeldFaultLocks();
// Releases the calling thread's locks registered beyond `depth`, newest first.
void ReleaseFaultLocksTo(size_t depth);

namespace detail {
// Registers a held lock; false when the thread's register is full (the lock is
// then not released after a fault).
bool RegisterFaultLock(void* lock, void (*unlock)(void*));
// Forgets the newest registration (the lock is being unlocked normally).
void UnregisterFaultLock(void* lock);
}  // namespace detail

// Like std::lock_guard, for a lock that guarded code may hold.
template <typename Mutex>
class ReleasedOnFault {
 public:
  explicit ReleasedOnFault(Mutex& mutex) : mutex_(mutex) {
    mutex_.lock();
    registered_ = detail::RegisterFaultLock(&mutex_, [](void* m) { static_cast<Mutex*>(m)->unlock(); });
  }
  ~ReleasedOnFault() {
    if (registered_) detail::UnregisterFaultLock(&mutex_);
    mutex_.unlock();
  }
  ReleasedOnFault(const ReleasedOnFault&) = delete;
  ReleasedOnFault& operator=(const ReleasedOnFault&) = delete;

 private:
  Mutex& mutex_;
  bool registered_;
};

}  // namespace platform
