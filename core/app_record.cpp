/*
 * Keeps the single record behind a file-local pointer: it is built by placement new in a zeroed
 * block from the private heap, and torn down in the reverse order.
 */
#include "core/app_record.h"

#include <new>

#include "core/heap.h"

namespace {
AppRecord* g_app = nullptr;
}

bool CreateAppRecord() {
  if (g_app) return true;
  void* block = MemCalloc(1, sizeof(AppRecord));
  if (!block) return false;
  g_app = new (block) AppRecord();
  return true;
}

void DestroyAppRecord() {
  if (!g_app) return;
  g_app->~AppRecord();
  MemFree(g_app);
  g_app = nullptr;
}

AppRecord& App() { return *g_app; }

bool AppRecordExists() { return g_app != nullptr; }
