/*
 * Starts detached worker threads and keeps count of those still inside their routine. StartWorker
 * asks the optional start hook, puts routine and argument in a heap block, counts the worker and
 * hands the block to the platform thread. WorkerEntry frees the block, runs the routine and then
 * uncounts the worker.
 */
#include "net/workers.h"

#include <atomic>
#include <mutex>
#include <new>

#include "platform/threads.h"

namespace {

std::atomic<int> g_running{0};
std::mutex g_hookLock;
std::function<bool()> g_startHook;

bool StartAllowed() {
  std::function<bool()> hook;
  {
    std::lock_guard<std::mutex> hold(g_hookLock);
    hook = g_startHook;
  }
  // An empty hook allows every start; the hook is called outside the lock.
  return !hook || hook();
}

struct WorkerStart {
  void (*routine)(void*);
  void* argument;
};

void WorkerEntry(void* param) {
  // Copied out before the delete, so the heap block is freed before the routine runs.
  WorkerStart start = *static_cast<WorkerStart*>(param);
  delete static_cast<WorkerStart*>(param);
  start.routine(start.argument);
  g_running.fetch_sub(1);
}

}  // namespace

int StartWorker(void (*routine)(void*), void* argument) {
  if (!StartAllowed()) return 0;
  auto* start = new (std::nothrow) WorkerStart{routine, argument};
  if (!start) return 0;
  g_running.fetch_add(1);  // counted before the thread can run, so a close never misses it
  if (platform::StartThread(WorkerEntry, start, kWorkerStackSize)) return 1;
  // The thread never ran, so WorkerEntry will neither uncount the worker nor free the block.
  g_running.fetch_sub(1);
  delete start;
  return 0;
}

int RunningWorkers() { return g_running.load(); }

void SetWorkerStartHook(std::function<bool()> allowStart) {
  std::lock_guard<std::mutex> hold(g_hookLock);
  g_startHook = std::move(allowStart);
}
