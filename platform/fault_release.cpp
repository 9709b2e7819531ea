#include "platform/fault_release.h"

namespace platform {
namespace {
struct HeldLock {
  void* lock;
  void (*unlock)(void*);
};
constexpr size_t kMaxHeld = 16;
thread_local HeldLock t_held[kMaxHeld];
thread_local size_t t_count = 0;
}  // namespace

size_t HeldFaultLocks() { return t_count; }

void ReleaseFaultLocksTo(size_t depth) {
  while (t_count > depth) {
    --t_count;
    t_held[t_count].unlock(t_held[t_count].lock);
  }
}

namespace detail {
bool RegisterFaultLock(void* lock, void (*unlock)(void*)) {
  if (t_count == kMaxHeld) return false;
  t_held[t_count++] = {lock, unlock};
  return true;
}

void UnregisterFaultLock(void* lock) {
  // Locks are released in the reverse order of taking; search from the newest
  // so that an out-of-order release still forgets the right one.
  for (size_t i = t_count; i-- > 0;) {
    if (t_held[i].lock != lock) continue;
    for (size_t j = i + 1; j < t_count; ++j) t_held[j - 1] = t_held[j];
    --t_count;
    return;
  }
}
}  // namespace detail

}  // namespace platform
