#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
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

// An exclusive lock on a file in the temporary folder stands in for the Windows
// mutex: the system drops it when its holder ends, even after a crash.
bool NamedMutex::Create(const std::string& name) {
  Release();
  std::string path = "/tmp/corvelle-mutex-";
  for (char c : name) path += (c == '/' || c == '\\' || c == 0) ? '_' : c;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  name_ = path;
  handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1);
  return true;
}

void NamedMutex::Release() {
  if (!handle_) return;
  int fd = static_cast<int>(reinterpret_cast<intptr_t>(handle_) - 1);
  close(fd);  // the file stays: removing it could let two holders lock two different files
  handle_ = nullptr;
}

}  // namespace platform
