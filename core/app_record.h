#pragma once
// The application record: the one process-wide record of settings and shared
// handles. It is created before the main window and destroyed after it. Every
// subsystem keeps its own working state in an object of its own; what lives
// here is what the settings file holds and what many subsystems share.
#include <array>
#include <atomic>
#include <cstdint>

#include "core/atomic_int.h"
#include "core/fixed_text.h"
#include "core/locked_text.h"
#include "core/proxy_settings.h"
#include "core/service_hosts.h"
#include "platform/post.h"

inline constexpr int kBuildNumber = 226;

// The numeric [Options] keys, one field each (see options.def). The
// user-interface thread rewrites them while the session thread and workers
// read them, so each is atomic.
struct Options {
#define OPTION(key, def) AtomicInt key{def};
#include "core/options.def"
#undef OPTION
};

// How an option text is stored (see option_texts.def).
enum class TextForm { Plain, Escaped, LegacyEscaped };

// Every field starts at its built-in default, so a fresh record is the
// configuration of a missing settings file.
struct AppRecord {
  // Fixed-capacity texts (the capacity counts the terminating zero).
  // Name, cookie and current room are read and written under the settings
  // lock (shared_settings.h); the password and the chat server lock
  // themselves: the panels rewrite them while the session thread reads them.
  FixedText<33> chatName{"Your_Name_Here"};                     // [Options] Name
  LockedText<33> chatPassword{"pqxwmtrnzv8kc2lbq5d7hygfes6uajo4"};  // [Options] Pass (hidden)
  FixedText<513> cookie;                                        // the login cookie
  LockedText<257> chatServer{service::kDefaultChatServer};      // [Options] Serv
  FixedText<65> currentRoom{"Chat Central"};                   // [Options] LastRoom
  FixedText<65> homeRoom{"Chat Central"};                      // [Room] 0
  LockedText<129> userAgent{kDefaultUserAgent};                // [Options] UserAgent
  FixedText<257> roomServer{service::kDefaultRoomServer};      // [Options] RoomServer

  static constexpr const char kDefaultUserAgent[] = "Mozilla/4.0 [en] (Corvelle)";

  Options options;

  // Option texts read by LoadOptions (see option_texts.def).
#define OPTION_TEXT(field, section, key, capacity, def, form) LockedText<capacity> field{def};
#include "core/option_texts.def"
#undef OPTION_TEXT

  ProxySettings proxy;           // [Proxy]

  // [Debug]
  AtomicInt debugFlags{0};
  AtomicInt debugOctal{1};
  AtomicInt debugScroll{1};
  // [TTS]
  AtomicInt ttsDfltSpeed{175};
  AtomicInt ttsFastSpeed{350};   // never below ttsDfltSpeed
  AtomicInt ttsSpeaking{0};      // bit 0 (speech active) is never read as set
  // [Update] Auto
  AtomicInt updateAuto{0};
  // [Sound] Interrupt, Muted
  AtomicInt soundInterrupt{0};
  AtomicInt soundMuted{0};

  // Run-time state shared by the threads.
  std::atomic<bool> closing{false};         // the program is shutting down
  std::atomic<platform::Window> mainWindow{nullptr};
  std::atomic<bool> restartRequested{false};  // start again after exit
  std::atomic<bool> eraseAtExit{false};     // privacy erase chosen at login, never stored
  std::atomic<int32_t> ymsgVersion10{0};    // 0 = YMSG 9, else 10; set by the login dialog only
  std::atomic<uint32_t> codePage{0};        // the display code page in force

  // Shared drawing handles (created by the Windows start-up; opaque here).
  static constexpr std::array<uint32_t, 11> kBrushColours = {
      0x000000, 0x0000FF, 0x00A5FF, 0x00FFFF, 0x008000, 0xC0C000,
      0xA00000, 0xA000A0, 0xB080FF, 0x808080, 0xFFFFFF};
  std::array<void*, 11> brushes{};
  std::array<void*, 8> bitmaps{};
  std::array<void*, 2> cursors{};
};

// Creates the record with its defaults on the private heap; false when memory
// runs out (nothing is left allocated then). Idempotent.
bool CreateAppRecord();
void DestroyAppRecord();
// The record; CreateAppRecord must have succeeded.
AppRecord& App();
// True between CreateAppRecord and DestroyAppRecord.
bool AppRecordExists();
