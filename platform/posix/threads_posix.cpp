#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>

#include <cerrno>
#include <new>

#include "platform/threads.h"

namespace platform {

namespace {
// Code built with sanitizers needs far more stack than the Windows commit size.
constexpr size_t kMinimumStack = 1 << 20;

struct Start {
  void (*fn)(void*);
  void* arg;
};

void* ThreadEntry(void* param) {
  Start start = *static_cast<Start*>(param);
  delete static_cast<Start*>(param);
  start.fn(start.arg);
  return nullptr;
}
}  // namespace

bool StartThread(void (*fn)(void*), void* arg, size_t stackSize) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, stackSize < kMinimumStack ? kMinimumStack : stackSize);
  auto* start = new (std::nothrow) Start{fn, arg};
  pthread_t thread;
  bool ok = start && pthread_create(&thread, &attr, ThreadEntry, start) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) delete start;
  return ok;
}

void SleepNative(unsigned milliseconds) {
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

// A named POSIX semaphore created exclusively stands in for the Windows mutex.
bool NamedMutex::Create(const std::string& name) {
  Release();
  std::string semName = "/";
  for (char c : name) semName += (c == '/' || c == '\\') ? '_' : c;
  sem_t* sem = sem_open(semName.c_str(), O_CREAT | O_EXCL, 0600, 1);
  if (sem == SEM_FAILED) return false;
  name_ = semName;
  handle_ = sem;
  return true;
}

void NamedMutex::Release() {
  if (!handle_) return;
  sem_close(static_cast<sem_t*>(handle_));
  sem_unlink(name_.c_str());
  handle_ = nullptr;
}

}  // namespace platform
