#include "net/workers.h"

#include <atomic>
#include <new>

#include "platform/threads.h"

namespace {

std::atomic<int> g_running{0};

struct WorkerStart {
  void (*routine)(void*);
  void* argument;
};

void WorkerEntry(void* param) {
  WorkerStart start = *static_cast<WorkerStart*>(param);
  delete static_cast<WorkerStart*>(param);
  start.routine(start.argument);
  g_running.fetch_sub(1);
}

}  // namespace

int StartWorker(void (*routine)(void*), void* argument) {
  auto* start = new (std::nothrow) WorkerStart{routine, argument};
  if (!start) return 0;
  g_running.fetch_add(1);  // counted before the thread can run, so a close never misses it
  if (platform::StartThread(WorkerEntry, start, kWorkerStackSize)) return 1;
  g_running.fetch_sub(1);
  delete start;
  return 0;
}

int RunningWorkers() { return g_running.load(); }
