#pragma once
// The main window's state, shared by the files of its Win32 shell
// (main_window.cpp, main_panes.cpp, main_commands.cpp). Only the
// user-interface thread touches it, except the status text (locked).
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "ui/activity_indicator.h"
#include "ui/close_sequence.h"
#include "ui/command_handlers.h"
#include "session/chat_client.h"

struct MainWindowState {
  HWND window = nullptr;
  HWND display = nullptr;
  HWND manager = nullptr;
  // The window's chat client: the session's events receiver (registered for
  // the window). Owned, but left alone while a worker may still use it.
  ClientSurroundings* surroundings = nullptr;
  ChatClient* client = nullptr;
  HMENU menu = nullptr;
  HFONT inputFont = nullptr;
  HFONT listFont = nullptr;
  CommandHandlers commands;
  std::unique_ptr<CloseSequence> close;
  ActivityIndicator receive{kReceiveMinLitMs};
  ActivityIndicator send{kSendMinLitMs};
  UINT externalTextId = 0;     // "WM_Corvelle"
  int connectionState = 0;     // 0 idle, 1 connecting, 3 connected, 4 logged in
  int commandCode = 0;         // the notification code of the command being run
  bool draggingSplitter = false;
  int splitterGrabOffset = 0;  // where in the grip the drag began
  LONG styleBeforeFullScreen = 0;
  std::string transcript;      // named on the command line

  std::mutex statusLock;
  std::string statusText;      // the ticker's text, set from any thread
};

// Private messages of the main window (outside the application message table).
inline constexpr UINT kMsgStatusChanged = WM_USER + 100;
// The system-menu command that brings the hidden menu bar back.
inline constexpr UINT kSysCmdShowMenu = 0x0110;

// main_panes.cpp
void LayOutPanes(MainWindowState& state);
// Splitter dragging; true when the message was the splitter's.
bool OnSplitterMouse(MainWindowState& state, UINT message, LPARAM lParam);
bool OnSplitterCursor(MainWindowState& state);
void ApplyFullScreen(MainWindowState& state, bool on);
void ApplyTopMenu(MainWindowState& state);

// main_commands.cpp
void InstallMainCommands(MainWindowState& state);
// A line typed in the input line (or sent by another program) in the mode
// of the SPEAK / THINK / EMOTE buttons.
void SubmitTypedLine(MainWindowState& state, const std::string& text);
// The chat login completed (application message 9).
void OnChatLoginCompleted(MainWindowState& state);
// Starts the chat connection (issues "&Login..." without a cookie).
void StartChatConnection(MainWindowState& state);
// Opens the transcript named on the command line in the viewer, with the main
// window hidden; false when it could not be shown.
bool OpenCommandLineTranscript(MainWindowState& state);
