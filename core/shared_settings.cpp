/*
 * Keeps the proxy record, chat name, current room and login cookie of the App() record behind one
 * file-local mutex: every getter returns a copy taken under it, and every setter replaces the
 * field under it. The cookie also has a generation counter, raised by each store under the same
 * lock, so LoginCookieWithGeneration and ReplaceLoginCookie together act as a compare-and-store.
 */
#include "core/shared_settings.h"

#include <mutex>

#include "core/app_record.h"

namespace {
std::mutex g_settingsLock;
// Starts at 0, so a generation read before any cookie store is 0.
uint64_t g_cookieGeneration = 0;  // under g_settingsLock
}

ProxySettings ProxySnapshot() {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return App().proxy;
}

void StoreProxySettings(const ProxySettings& proxy) {
  // The authorisation header is rebuilt on a local copy before the lock is taken, so the work runs
  // outside the lock and readers never see a record without its header.
  ProxySettings copy = proxy;
  RebuildProxyAuthHeader(copy);
  std::lock_guard<std::mutex> lock(g_settingsLock);
  App().proxy = std::move(copy);
}

std::string ChatName() {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return App().chatName.str();
}

void SetChatName(std::string_view name) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  App().chatName = name;
}

std::string CurrentRoom() {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return App().currentRoom.str();
}

void SetCurrentRoom(std::string_view room) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  App().currentRoom = room;
}

std::string ExchangeCurrentRoom(std::string_view room) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  std::string old = App().currentRoom.str();
  App().currentRoom = room;
  return old;
}

std::string LoginCookie() {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return App().cookie.str();
}

void SetLoginCookie(std::string_view cookie) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  App().cookie = cookie;
  ++g_cookieGeneration;
}

LoginCookieCopy LoginCookieWithGeneration() {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return {App().cookie.str(), g_cookieGeneration};
}

bool ReplaceLoginCookie(uint64_t generation, std::string_view cookie) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  // Example: a thread reads generation 5, another thread's SetLoginCookie makes it 6, and
  // Replace(5, ...) then returns false without storing.
  if (generation != g_cookieGeneration) return false;
  App().cookie = cookie;
  ++g_cookieGeneration;
  return true;
}
