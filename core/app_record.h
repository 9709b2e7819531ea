#pragma once
// The application record: the one process-wide record of settings and shared
// handles. It is created before the main window and destroyed after it. Every
// subsystem keeps its own working state in an object of its own; what lives
// here is what the settings file holds and what many subsystems share.
#include <array>
#include <atomic>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/proxy_settings.h"
#include "platform/post.h"

inline constexpr int kBuildNumber = 226;

// The numeric [Options] keys, one field each (see options.def).
struct Options {
#define OPTION(key, def) int32_t key = def;
#include "core/options.def"
#undef OPTION
};

struct AppRecord {
  // Fixed-capacity texts (the capacity counts the terminating zero).
  FixedText<33> chatName;        // [Options] Name
  FixedText<33> chatPassword;    // [Options] Pass (hidden)
  FixedText<513> cookie;         // the login cookie
  FixedText<257> chatServer;     // [Options] Serv
  FixedText<65> currentRoom;     // [Options] LastRoom
  FixedText<65> homeRoom;        // [Room] 0
  FixedText<129> userAgent;      // [Options] UserAgent
  FixedText<257> roomServer;     // [Options] RoomServer

  Options options;

  // Option texts read by LoadOptions.
  FixedText<513> resolveIP;      // ResolveIP: comma-separated host patterns
  FixedText<513> nameBeep;       // NameBeep
  FixedText<513> pmKey;          // PMKey (escaped)
  FixedText<513> pmMsg;          // PMMsg (escaped)
  FixedText<261> logFile;        // LogFile (legacy escaped)
  FixedText<513> textDir;        // TextDir
  FixedText<513> waveDir;        // WaveDir
  FixedText<513> xferDir;        // XferDir
  FixedText<513> authHost;       // AuthHost
  FixedText<513> grpIgnList;     // GrpIgnList
  FixedText<513> playNam;        // PlayNam
  FixedText<513> blendName;      // BlendName

  ProxySettings proxy;           // [Proxy]

  // [Debug]
  int32_t debugFlags = 0;
  int32_t debugOctal = 0;
  int32_t debugScroll = 0;
  // [TTS]
  int32_t ttsTriggers = 0;
  int32_t ttsDfltSpeed = 0;
  int32_t ttsFastSpeed = 0;
  int32_t ttsSpeaking = 0;
  // [Update] Auto
  int32_t updateAuto = 0;
  // [Sound] Interrupt, Muted
  int32_t soundInterrupt = 0;
  int32_t soundMuted = 0;

  // Run-time state shared by the threads.
  std::atomic<bool> closing{false};         // the program is shutting down
  platform::Window mainWindow = nullptr;
  bool restartRequested = false;            // start again after exit
  bool eraseAtExit = false;                 // privacy erase chosen at login, never stored
  std::atomic<int32_t> ymsgVersion10{0};    // 0 = YMSG 9, else 10; set by the login dialog only
  uint32_t codePage = 0;                    // the display code page in force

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
