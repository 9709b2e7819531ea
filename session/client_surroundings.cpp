/*
 * Default answers of ClientSurroundings that reach into the program: the markup settings come from
 * the program's options, an uploader is looked up by its window, and a join request is sent on the
 * window's connection.
 */
#include "session/client_surroundings.h"

#include "core/app_record.h"
#include "platform/threads.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"
#include "session/webcam_launch.h"

RoomTextSettings ClientSurroundings::TextSettings() {
  RoomTextSettings settings;
  const Options& options = App().options;
  settings.style = static_cast<uint32_t>(options.Style.load());
  // Any non-zero option value means rich text is on.
  settings.richText = options.RichText.load() != 0;
  settings.depth = options.Depth.load();
  return settings;
}

bool ClientSurroundings::UploaderRunning(std::string_view chatId) { return FindUploader(chatId) != nullptr; }

bool ClientSurroundings::SendJoin(platform::Window window, std::string_view room) {
  int sent = 0;
  // sent starts at 0, so the result is false when the callback is not run.
  OnWindowConnection(window, [&](ChatConnection& connection) { sent = JoinRoom(connection, room); });
  return sent != 0;
}

