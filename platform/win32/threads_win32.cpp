/*
 * Starts detached threads and creates named mutexes. StartThread puts fn and arg in a heap Start
 * that ThreadEntry takes over, frees and then runs. NamedMutex::Create fails when the name already
 * exists, so only the first creator holds the mutex.
 */
#include <windows.h>

#include "platform/threads.h"

namespace platform {

namespace {
struct Start {
  void (*fn)(void*);
  void* arg;
};

DWORD WINAPI ThreadEntry(LPVOID param) {
  // Copied before delete so the call runs from the thread's own copy.
  Start start = *static_cast<Start*>(param);
  delete static_cast<Start*>(param);
  start.fn(start.arg);
  return 0;
}
}  // namespace

bool StartThread(void (*fn)(void*), void* arg, size_t stackSize) {
  auto* start = new Start{fn, arg};
  HANDLE thread = CreateThread(nullptr, stackSize, ThreadEntry, start, 0, nullptr);
  if (!thread) {
    // Freed here only when no thread was made; otherwise ThreadEntry frees it.
    delete start;
    return false;
  }
  // Closing the handle does not stop the thread; it runs on detached.
  CloseHandle(thread);
  return true;
}

void SleepNative(unsigned milliseconds) { Sleep(milliseconds); }

bool NamedMutex::Create(const std::string& name) {
  Release();
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
  if (!mutex) return false;
  // A mutex opened under an existing name is closed again and reported as failure.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  handle_ = mutex;
  return true;
}

void NamedMutex::Release() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

}  // namespace platform
