#pragma once
// What the chat commands ask of the window they are typed in: its dialogs,
// its panes and its timers. The main window answers every member; a missing
// one is a wiring mistake that fails at registration.
#include <functional>
#include <string>
#include <string_view>

struct ChatCommandWindow {
  std::function<void()> openIgnoreDialog;                 // the ignore dialog on the selected user
  std::function<void(std::string_view)> openReplaceDialog;  // the Replace dialog, on a name ("" for none)
  std::function<void()> openBuddyWindow;
  std::function<void()> openBlender;                      // the Blender dialog
  std::function<void(bool)> showUserList;                 // shows or hides the user list ([Options] ShowUserList)
  std::function<void()> askForRoom;                       // the room question of the Room button
  std::function<void()> startChat;                        // connects; the wanted room is joined after the login
  std::function<void(unsigned)> setPingTimer;             // restarts the ping timer with a period in ms; 0 stops it
  std::function<void(unsigned)> setKnockTimer;            // the same for the knock timer (ProgramGraph::KnockTick)
  std::function<void(unsigned)> setPasteTimer;            // the same for the paste timer (ProgramGraph::PasteTick)
  // Saves the main display as a transcript file ("": asks with the Save
  // dialog); false when the file could not be written (the display says so).
  std::function<bool(const std::string&)> saveTranscript;
  std::function<void(const std::string&)> viewTranscript;  // the viewer on a file ("": the Open dialog)
  std::function<bool()> closeTranscriptViewer;             // false when no viewer is open
};

// Throws std::logic_error when a member of `window` is missing.
void RequireCommandWindow(const ChatCommandWindow& window);
