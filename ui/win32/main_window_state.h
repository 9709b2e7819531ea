#pragma once
// The main window's state, shared by the files of its Win32 shell
// (main_window.cpp, main_panes.cpp, main_commands.cpp). Only the
// user-interface thread touches it, except the status ticker (locked).
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "core/status_line.h"
#include "ui/activity_indicator.h"
#include "ui/close_sequence.h"
#include "ui/command_handlers.h"
#include "ui/event_macro_line.h"
#include "session/name_sources.h"
#include "session/command_window.h"
#include "session/program_graph.h"
#include "session/typed_line_router.h"

struct MainLineRoute;
struct MainAway;

class HttpService;

struct MainWindowState {
  HWND window = nullptr;
  HWND display = nullptr;
  HWND manager = nullptr;
  // The program's object graph: the chat client (the session's events
  // receiver), the lists, the filters, the replacements, the blends and the
  // macro sources. Shared with the modal dialogs and workers that use its
  // parts, so it goes when the last of them lets it go; the window's
  // reference is kept to the end of the process when workers outlive the
  // window (a chat session thread may still be inside the client).
  std::shared_ptr<ProgramGraph> graph;
  // The web server (services/win32/http_service.h). Owned; deleted before
  // the graph, whose replacements and macro values give its webcam caption.
  HttpService* http = nullptr;
  // The enter macro after each join the user asked for (session thread), and
  // the buddy window's title after a login's buddy list (login worker).
  Publisher<const std::string&>::Subscription joinSubscription;
  Publisher<std::string_view>::Subscription buddyTitleSubscription;
  // The typed line's route and the collaborators the window gives it (over
  // the graph's parts). Owned; destroyed before the graph is let go.
  MainLineRoute* lineRoute = nullptr;
  // The user's away status (main_away.h). Owned.
  MainAway* away = nullptr;
  // What name completion in the input line offers.
  NameSources names;
  HWND userList = nullptr;  // the user-list pane (control IDC_USER_LIST)
  HMENU menu = nullptr;
  HFONT inputFont = nullptr;
  HFONT listFont = nullptr;
  CommandHandlers commands;
  std::unique_ptr<CloseSequence> close;
  ActivityIndicator receive{kReceiveMinLitMs};
  ActivityIndicator send{kSendMinLitMs};
  UINT externalTextId = 0;     // "WM_Corvelle"
  int commandCode = 0;         // the notification code of the command being run
  bool draggingSplitter = false;
  int splitterGrabOffset = 0;  // where in the grip the drag began
  LONG styleBeforeFullScreen = 0;
  std::string transcript;      // named on the command line

  // The ticker's text, set from any thread; the status sink shares it.
  std::shared_ptr<StatusTicker> statusTicker;
};

// Private messages of the main window (outside the application message table).
inline constexpr UINT kMsgStatusChanged = WM_USER + 100;
// The filters have notices waiting for the window (OnFilterNotices).
inline constexpr UINT kMsgFilterNotices = kFilterNoticesMessage;
static_assert(kMsgFilterNotices == WM_USER + 101);
// A command line of an event macro to route (ui/event_macro_line.h).
inline constexpr UINT kMsgEventMacroCommand = kEventMacroCommandMessage;
static_assert(kMsgEventMacroCommand == WM_USER + 102);
// The network and protocol layers have questions or boxes waiting for the
// window's thread (WindowNotices::AskPending).
inline constexpr UINT kMsgNoticeQuestions = kNoticeQuestionsMessage;
static_assert(kMsgNoticeQuestions == WM_USER + 103);
// A room line triggered the message of the day (SendTriggeredMotd).
inline constexpr UINT kMsgMotd = kMotdMessage;
static_assert(kMsgMotd == WM_USER + 104);
// The system-menu command that brings the hidden menu bar back.
inline constexpr UINT kSysCmdShowMenu = 0x0110;

// main_panes.cpp
void LayOutPanes(MainWindowState& state);
// Splitter dragging; true when the message was the splitter's.
bool OnSplitterMouse(MainWindowState& state, UINT message, LPARAM lParam);
bool OnSplitterCursor(MainWindowState& state);
void ApplyFullScreen(MainWindowState& state, bool on);
void ApplyTopMenu(MainWindowState& state);

// The state of the main window while it exists, else nullptr.
MainWindowState* MainState();

// main_commands.cpp
void InstallMainCommands(MainWindowState& state);
// A setting a command changed takes effect in the window.
void ApplyWindowSetting(MainWindowState& state, WindowSetting setting);
// "&Clear Screen": the display and its line counter emptied.
void ClearScreen(MainWindowState& state);
// "&Emote" (F10): the Emotes window, aimed at the user list's selection.
void OpenEmotes(MainWindowState& state);
// The chat login completed (application message 9).
void OnChatLoginCompleted(MainWindowState& state);
// Starts the chat connection (issues "&Login..." without a cookie).
void StartChatConnection(MainWindowState& state);
// The Room button and "&Join a Room...": asks for a room (preset with the
// current room) and joins it; without a connection the chat starts (or the
// Login panel opens) and the room is joined after the chat login.
void AskForRoom(MainWindowState& state);
// main_input.cpp
// Makes the typed line's route over the graph's filters, replacements, blend
// set and macro sources; destroys it before the graph goes.
void CreateLineRoute(MainWindowState& state);
void DestroyLineRoute(MainWindowState& state);
// Routes a line from `source` with the tool bar's buttons and the user
// list's selection as they stand (TypedLineRouter::Route).
LineOutcome RouteLine(MainWindowState& state, std::string_view text, LineSource source);
// The input line's text.
std::string InputLineText(MainWindowState& state);
// Sends `text` as an emote the way the route sends an expanded emote (the
// Emotes window); true when it was sent.
bool SendEmoteLine(MainWindowState& state, std::string_view text);
// The message of the day a room line triggered, composed with the tool bar.
void SendTriggeredMotd(MainWindowState& state);
// Enter in the input line: submits its text and empties it when taken.
void OnInputLineEnter(MainWindowState& state);
// Gives the input line name completion over the room's users and buddies.
void AttachInputLineCompletion(MainWindowState& state);

// main_lists.cpp
// Creates the user-list pane in place of the dialog's placeholder list, wires
// the lists to each other and to the window, and loads the buddy file. False
// when the pane could not be created.
bool CreateUserListPane(MainWindowState& state);
// The user-list pane's messages 3 (selection) and 4 (double click).
void OnUserListSelected(MainWindowState& state);
void OnUserListOpened(MainWindowState& state);
// Opens the buddy window (or brings it to the front).
void OpenBuddies(MainWindowState& state);
// The user's own name changed (a login): the lists and the buddy window follow.
void ChatNameChanged(MainWindowState& state);
// Closes the buddy window and the pane before the lists go.
void DestroyListWindows(MainWindowState& state);

// kMsgFilterNotices: the "Ignore (%d)" caption and the "ignore" event macros.
void OnFilterNotices(MainWindowState& state);
// "&Ignore...": the ignore dialog for the selected user. The dialog holds the
// graph: closing the window while it is open leaves the filters it saves.
void OpenIgnoreDialog(MainWindowState& state);
// "&Spam Filters..." and "&Group Ignore...".
void OpenSpamDialog(MainWindowState& state);
// The Min, Med and Max buttons: the noise filter's level (1 Light, 2 Medium,
// 3 Strong) in force at once and stored as the Spam dialog stores it.
void SetNoiseFilterLevel(MainWindowState& state, int level);
void OpenGroupIgnoreDialog(MainWindowState& state);
// Opens the transcript named on the command line in the viewer, with the main
// window hidden; false when it could not be shown.
bool OpenCommandLineTranscript(MainWindowState& state);
