/*
 * Reads the startup settings into the App() record in a fixed order, because later steps test
 * values read earlier. The account, server and room keys come first. The migration then compares
 * the stored Version with kBuildNumber and may rewrite Style, server and port. After that come the
 * code page, the remaining options (LoadOptions), and the one-time spam flag.
 */
#include "core/startup_settings.h"

#include <cstdio>

#include "core/app_record.h"
#include "core/load_options.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "platform/codepage.h"

namespace {

void ReadAccountAndRooms(AppRecord& app) {
  IniFile ini = MainIni();
  // The current chat name serves as the default, and the result goes through SetChatName so that
  // it is stored under the settings lock.
  SetChatName(ini.ReadString("Options", "Name", ChatName(), app.chatName.capacity()));
  // A missing password keeps the built-in one; a damaged one reads as empty.
  if (ini.HasKey("Options", "Pass")) app.chatPassword = ini.ReadHiddenText("Options", "Pass", 32);
  app.updateAuto = ini.ReadInt("Update", "Auto", app.updateAuto);
  ReadOption("Port", app.options.Port);
  app.chatServer = ini.ReadString("Options", "Serv", app.chatServer.str(), app.chatServer.capacity());
  // A stored generic server name is replaced by the default server, in memory only.
  if (app.chatServer == service::kGenericChatServer) app.chatServer = service::kDefaultChatServer;
  app.roomServer = ini.ReadString("Options", "RoomServer", app.roomServer, app.roomServer.capacity());
  std::string room = ini.ReadString("Options", "LastRoom", "", app.currentRoom.capacity());
  // A missing or empty LastRoom falls back to the first room of [Room], and then to "Chat
  // Central".
  if (room.empty()) room = ini.ReadString("Room", "0", "Chat Central", app.currentRoom.capacity());
  SetCurrentRoom(room);
  app.homeRoom = ini.ReadString("Room", "0", "Chat Central", app.homeRoom.capacity());
  ReadOption("Style", app.options.Style);
}

void MigrateFromOlderBuild(AppRecord& app) {
  int32_t stored = ReadIniInt("Options", "Version", 0);
  app.options.Version = stored;
  // A missing Version reads as 0, so it counts as the oldest file and runs every step below; a
  // file of this build or newer is left as it is.
  if (stored >= kBuildNumber) return;
  WriteIniInt("Options", "Version", kBuildNumber);
  app.options.Version = kBuildNumber;
  // Relies on Style having been read earlier in ReadAccountAndRooms: files older than 198 lose bit
  // 8 of it, and the result is written back.
  if (stored < 198) {
    app.options.Style &= ~8;
    WriteIniInt("Options", "Style", app.options.Style);
  }
  // Only a file older than 225 that still names the retired server is moved to the default server
  // on port 8001, and both keys are written.
  if (stored < 225 && app.chatServer == service::kRetiredChatServer) {
    app.chatServer = service::kDefaultChatServer;
    app.options.Port = 8001;
    WriteIniString("Options", "Serv", service::kDefaultChatServer);
    WriteIniInt("Options", "Port", app.options.Port);
  }
}

void ChooseCodePage(AppRecord& app) {
  app.codePage = 0;
  ReadOption("UseCodePage", app.options.UseCodePage);
  if (app.options.UseCodePage) {
    ReadOption("CodePage", app.options.CodePage);
    app.codePage = static_cast<uint32_t>(app.options.CodePage);
  }
  // A code page of 0 (UseCodePage off, or CodePage 0) or an unknown one falls back to the system's
  // ANSI code page.
  if (app.codePage == 0 || !platform::IsKnownCodePage(app.codePage)) app.codePage = platform::AnsiCodePage();
}

void ClearOneTimeSpamFlag() {
  int32_t stripReps = ReadIniInt("Spam", "StripReps", 0);
  // Only bit 2 is cleared and the others are kept: for example, 6 is written back as 4. When the
  // bit is clear, nothing is written.
  if (stripReps & 2) WriteIniInt("Spam", "StripReps", stripReps & ~2);
}

}  // namespace

std::string ReadStartupSettings() {
  AppRecord& app = App();
  ReadAccountAndRooms(app);
  MigrateFromOlderBuild(app);
  ChooseCodePage(app);
  LoadOptions(true);
  // Sets Version again after LoadOptions, so the record holds the current build whatever that call
  // left there.
  app.options.Version = kBuildNumber;
  ClearOneTimeSpamFlag();
  // snprintf cuts a longer line to 127 characters plus the terminator.
  char welcome[128];
  std::snprintf(welcome, sizeof welcome, "Welcome to %s (build %d) %s", "Corvelle", kBuildNumber,
                app.updateAuto ? "(autoupdate)" : "");
  return welcome;
}
