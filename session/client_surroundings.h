#pragma once
// What the chat client asks of subsystems it does not own: the display's
// styles and name column, the lists that hide users, the transcript, and the
// settings that outgoing requests follow. Each answer belongs to the subsystem
// named at its method; until that subsystem takes it over, the default answers
// as if it let everything through (nothing hidden, no marker items, no
// transcript). The program passes one object that overrides what exists;
// tests override what they examine. Any thread may ask.
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "platform/post.h"
#include "protocol/system_lines.h"
#include "session/room_text.h"

class ClientSurroundings {
 public:
  virtual ~ClientSurroundings() = default;

  // The display styles: the show value of `style` is non-zero.
  virtual bool StyleShown(LineStyle /*style*/) { return true; }
  // The display scheme's name column (0 as it is, 1 padded to 32, 2
  // right-aligned and cut to 32, other values the "???" fallback).
  virtual int NameColumn() { return 0; }
  // The ignore list, the name filters and the user list: true when `user` is
  // kept out of the display.
  virtual bool HidesUser(std::string_view /*user*/) { return false; }
  // The transcript and relay outputs of a shown line (`user` and `prefix` are
  // empty for a line of the service, such as the mail notice).
  virtual void Transcript(std::string_view /*user*/, std::string_view /*prefix*/, std::string_view /*text*/) {}
  // Anonymous mode (the command interpreter): outgoing text carries no marker.
  virtual bool AnonymousMode() { return false; }
  // The client marker's items, each beginning with "~" (the markup).
  virtual std::vector<std::string> ClientMarkerItems() { return {}; }
  // The webcam uploader for `chatId` runs on this machine (its window is
  // found: FindUploader).
  virtual bool UploaderRunning(std::string_view chatId);
  // The verbose-status switch of the program.
  virtual bool VerboseStatus() { return ::VerboseStatus(); }
  // The "sent" meter: a room text, emote or thought is being sent.
  virtual void MessageSent() {}

  // ---- Room text (the markup pipeline's ports that other subsystems answer)

  // The Appearance settings: the display item of `kind` is switched on.
  virtual bool KindShown(LineKind /*kind*/) { return true; }
  // The spam filter's repeat and noise tests: true drops the line.
  virtual bool SpamDrops(std::string_view /*sender*/, std::string_view /*text*/, LineKind /*kind*/) { return false; }
  // The word filter on a line's escape-free text: true drops it.
  virtual bool WordsDrop(std::string_view /*sender*/, std::string_view /*plainText*/) { return false; }
  // The settings the markup pipeline reads (from the program's options).
  virtual RoomTextSettings TextSettings();

  // ---- Rooms

  // The display options of the entry banner: "You are now in " and the title.
  virtual bool ShowNowIn() { return true; }
  virtual bool ShowRoomTitle() { return true; }
  // The room-move notice setting: a forced move is reported before the rejoin.
  virtual bool RoomMoveNotice() { return true; }
  // Sends the join request for `room` on `window`'s chat connection. True
  // when it was sent.
  virtual bool SendJoin(platform::Window window, std::string_view room);
};
