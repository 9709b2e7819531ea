#pragma once
// What the chat commands ask of the window they are typed in: its dialogs,
// its panes and its timers. The main window answers every member; a missing
// one is a wiring mistake that fails at registration.
#include <functional>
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
};

// Throws std::logic_error when a member of `window` is missing.
void RequireCommandWindow(const ChatCommandWindow& window);
