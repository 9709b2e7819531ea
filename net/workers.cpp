#include "net/workers.h"

#include "platform/threads.h"

int StartWorker(void (*routine)(void*), void* argument) {
  return platform::StartThread(routine, argument, kWorkerStackSize) ? 1 : 0;
}
