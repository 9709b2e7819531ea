/*
 * Connects the see and show commands to a WebcamStarter and provides the program's implementation,
 * which reads the session's values at the moment of launch. The viewer is started directly; the
 * uploader goes through an UploaderStarter, which fetches a page first.
 */
#include "session/webcam_commands.h"

#include "core/app_record.h"
#include "core/shared_settings.h"

namespace {

// Cuts at the first space or tab. Text with neither comes back whole, and a leading blank gives an
// empty word.
std::string_view FirstWord(std::string_view text) {
  const size_t end = text.find_first_of(" \t");
  return text.substr(0, end);
}

}  // namespace

void RegisterWebcamCommands(CommandTable& table, WebcamStarter& starter) {
  table.Register("see", [&starter](const CommandCall& call) {
    // No argument, or an empty first word, falls back to the selected user.
    const std::string_view named = call.argument ? FirstWord(*call.argument) : std::string_view();
    return starter.StartViewer(named.empty() ? call.line.selectedUser : named);
  });
  table.Register("show", [&starter](const CommandCall&) { return starter.StartUploader(); });
}

WebcamPrograms::WebcamPrograms(platform::Window mainWindow, const RoomState& room)
    : mainWindow_(mainWindow), room_(room) {}

ViewerLaunch WebcamPrograms::ViewerFor(std::string_view target) const {
  return {App().options.AllowAdult.load() != 0, std::string(target), CurrentRoom(),
          RoomWebcamToken(room_.Details().webcam), ChatName()};
}

UploaderRequest WebcamPrograms::UploaderRequestNow() const {
  return {mainWindow_, ParseServiceHost(App().roomServer.str()), LoginCookie(), ChatName(),
          RoomWebcamToken(room_.Details().webcam)};
}

bool WebcamPrograms::StartViewer(std::string_view target) { return StartWebcamViewer(ViewerFor(target)); }

// The room check is made by UploaderStarter::Start, which shows a prompt and refuses outside a
// room.
bool WebcamPrograms::StartUploader() { return uploader_.Start(room_.InRoom(), UploaderRequestNow()); }
