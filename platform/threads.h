#pragma once
// Threads, sleeping and the named mutex.
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Starts fn(arg) on a new thread that nobody joins. `stackSize` is the stack
// the thread starts with (on Windows the initial commit; the native build never
// gives less than it needs to run the program's code). Returns false when the
// thread could not be started; fn is then not called.
bool StartThread(void (*fn)(void*), void* arg, size_t stackSize);

// Sleeps the calling thread. While a test has installed a sleep hook, the hook
// is called instead (so back-off schedules can be checked without waiting).
void SleepMs(unsigned milliseconds);
void SetSleepHook(std::function<void(unsigned milliseconds)> hook);

// A mutex known by name to every process of the user's session. Create()
// returns false when another holder already has the name (or on failure).
class NamedMutex {
 public:
  NamedMutex() = default;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;
  ~NamedMutex() { Release(); }
  bool Create(const std::string& name);
  void Release();
  bool Held() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
  std::string name_;
};

}  // namespace platform
