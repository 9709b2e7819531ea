#include "core/app_record.h"

#include <new>

#include "core/heap.h"
#include "core/service_hosts.h"

namespace {
AppRecord* g_app = nullptr;
}

bool CreateAppRecord() {
  if (g_app) return true;
  void* block = MemCalloc(1, sizeof(AppRecord));
  if (!block) return false;
  g_app = new (block) AppRecord();
  AppRecord& app = *g_app;
  app.chatName = "Your_Name_Here";
  app.chatPassword = "pqxwmtrnzv8kc2lbq5d7hygfes6uajo4";
  app.chatServer = service::kDefaultChatServer;
  app.currentRoom = "Chat Central";
  app.homeRoom = app.currentRoom.view();
  app.userAgent = "Mozilla/4.0 [en] (Corvelle)";
  app.roomServer = service::kDefaultRoomServer;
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
