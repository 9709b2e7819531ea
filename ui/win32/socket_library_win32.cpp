/*
 * Starts the Windows socket library, asking for version 2.2 and falling back to 1.1, and shuts it
 * down only when a start succeeded.
 */
#include <winsock2.h>

#include "core/win32/program_hooks.h"
#include "platform/ask.h"

namespace {
bool g_started = false;
}

void StartSocketLibrary(bool start) {
  if (!start) {
    if (g_started) WSACleanup();
    g_started = false;
    return;
  }
  WSADATA data;
  g_started = WSAStartup(MAKEWORD(2, 2), &data) == 0 || WSAStartup(MAKEWORD(1, 1), &data) == 0;
  if (!g_started) platform::Ask("WSAStartup() failed", "Corvelle", platform::kAskOk | platform::kAskIconError);
}
