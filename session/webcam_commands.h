#pragma once
// The commands that start the webcam programs, and the program's starter of
// them with the session's values.
#include <string_view>

#include "platform/post.h"
#include "session/command_table.h"
#include "session/room_state.h"
#include "session/webcam_launch.h"

// What the webcam commands start.
class WebcamStarter {
 public:
  virtual ~WebcamStarter() = default;
  // Lumeni showing `target`'s webcam ("" lets the user type the name there).
  // False when it could not be started.
  virtual bool StartViewer(std::string_view target) = 0;
  // The uploader command: Beamor for the user's own webcam.
  virtual bool StartUploader() = 0;
};

// /see [user]: Lumeni for the user named (the argument's first word), else
// the user list's selection. /show: the uploader command. A start that
// failed keeps the line in the input box.
void RegisterWebcamCommands(CommandTable& table, WebcamStarter& starter);

// The program's starter: the values are read when a program is started, on
// the user-interface thread.
class WebcamPrograms final : public WebcamStarter {
 public:
  // `mainWindow` gets Beamor's reports and the uploader's notices; `room`
  // gives the room's webcam token and whether the user is in a room.
  WebcamPrograms(platform::Window mainWindow, const RoomState& room);

  bool StartViewer(std::string_view target) override;
  bool StartUploader() override;
  // The uploader command is available (no uploader page is being fetched).
  bool UploaderAvailable() const { return uploader_.Available(); }

  // Lumeni's values for `target`: [Options] AllowAdult, the current room,
  // the room's webcam token and the Chat ID.
  ViewerLaunch ViewerFor(std::string_view target) const;
  // What fetching the uploader page takes: the main window, the service's
  // web host ([Options] RoomServer), the login cookie, the Chat ID and the
  // room's webcam token.
  UploaderRequest UploaderRequestNow() const;

 private:
  platform::Window mainWindow_;
  const RoomState& room_;
  UploaderStarter uploader_;
};
