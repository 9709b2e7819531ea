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
#include "protocol/system_lines.h"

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
  // The webcam uploader for `chatId` runs on this machine (the main window).
  virtual bool UploaderRunning(std::string_view /*chatId*/) { return false; }
  // The verbose-status switch of the program.
  virtual bool VerboseStatus() { return ::VerboseStatus(); }
  // The "sent" meter: a room text, emote or thought is being sent.
  virtual void MessageSent() {}
};
