// The main window's input line: a thin shell over the typed line's route,
// which the program's graph owns. It reads the tool bar's buttons and the
// input line, hands each line to the route, keeps the input history in the
// drop-down, and gives the route the collaborators that belong to the window
// (the history, the window's sender and settings, what commands ask of it).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "net/connection_slots.h"
#include "platform/sockets.h"
#include "session/command_window.h"
#include "session/program_line_route.h"
#include "session/typed_line_router.h"
#include "session/webcam_commands.h"
#include "session/win32/name_completion_box.h"
#include "session/win32/user_list_control.h"
#include "session/win32/why_window.h"
#include "ui/main_timers.h"
#include "ui/typed_line.h"
#include "ui/win32/main_away.h"
#include "ui/win32/main_chat_commands.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"
#include "ui/window_line_sender.h"

namespace {

// True only for BST_CHECKED, so a three-state button in its indeterminate state reads as not
// pressed.
bool Pressed(HWND window, int id) { return IsDlgButtonChecked(window, id) == BST_CHECKED; }

// Takes the tool bar's toggles and the colour list at the moment a line is routed, so each line
// carries the formatting that was in force when it was sent.
TypedLineButtons ButtonsOf(HWND window) {
  TypedLineButtons b;
  b.think = Pressed(window, IDC_THINK);
  b.emote = Pressed(window, IDC_EMOTE);
  b.bold = Pressed(window, IDC_BOLD);
  b.italic = Pressed(window, IDC_ITALIC);
  b.underline = Pressed(window, IDC_UNDERLINE);
  b.colour = Pressed(window, IDC_COLOR);
  b.fade = Pressed(window, IDC_FADE);
  LRESULT index = SendDlgItemMessageA(window, IDC_COLOUR_LIST, CB_GETCURSEL, 0, 0);
  // With no selection, CB_GETCURSEL returns CB_ERR, which is negative, so it falls back to 0, the
  // same index the first entry gives.
  b.colourIndex = index > 0 ? static_cast<int>(index) : 0;
  return b;
}

// The input history is the input line's drop-down list.
class ComboHistory final : public InputHistory {
 public:
  explicit ComboHistory(HWND combo) : combo_(combo) {}
  // Reads entry 0, which is where Add inserts, so the top of the drop-down is the newest line. An
  // empty list returns CB_ERR, and the result is an empty string.
  std::string Newest() override {
    LRESULT length = SendMessageA(combo_, CB_GETLBTEXTLEN, 0, 0);
    if (length == CB_ERR) return {};
    // One byte more for the terminator that CB_GETLBTEXT writes; the resize below trims it off.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo_, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  // Inserts at the top and trims from the bottom. With depth 3 and entries [c, b, a], adding d
  // gives [d, c, b, a], and index 3 (the oldest line, a) is deleted.
  void Add(std::string_view line) override {
    const std::string text(line);
    SendMessageA(combo_, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    while (SendMessageA(combo_, CB_GETCOUNT, 0, 0) > kInputHistoryDepth)
      SendMessageA(combo_, CB_DELETESTRING, kInputHistoryDepth, 0);
  }

 private:
  HWND combo_;
};

// Sends the route's feedback into the chat display. System lines print in the error style and a
// given line prints in the self style, each with CRLF appended; a refusal only beeps.
class WindowFeedback final : public LineFeedback {
 public:
  explicit WindowFeedback(HWND window) : window_(window) {}
  void SystemLine(std::string_view text) override { ChatPrint(window_, LineStyle::Error, std::string(text) + "\r\n"); }
  void ShowGivenLine(std::string_view text) override { ChatPrint(window_, LineStyle::Self, std::string(text) + "\r\n"); }
  void Refused() override { MessageBeep(MB_OK); }

 private:
  HWND window_;
};

}  // namespace

// What the commands ask of the main window.
class MainCommandWindow final : public CommandWindow {
 public:
  explicit MainCommandWindow(MainWindowState& s) : s_(s) {}
  void Apply(WindowSetting setting) override { ApplyWindowSetting(s_, setting); }
  // The shared pointer copy keeps the filters alive through the whole modal loop, even if the
  // window's state drops its graph in the meantime.
  void ShowWhy() override {
    const std::shared_ptr<ProgramGraph> graph = s_.graph;  // the why window is modal
    ShowWhyWindow(s_.window, graph->filters);
  }
  void ClearDisplay() override { ClearScreen(s_); }
  void PutOnInputLine(std::string_view text) override {
    const std::string line(text);
    SetDlgItemTextA(s_.window, IDC_INPUT_LINE, line.c_str());
  }
  // A soft close posts WM_CLOSE so that the window's normal shutdown runs later. A hard close
  // closes the window's socket and ends the process at once, with no teardown of the window.
  void Close(bool hard) override {
    if (!hard) {
      PostMessageA(s_.window, WM_CLOSE, 0, 0);
      return;
    }
    platform::CloseSocket(WindowSocket(s_.window));
    ExitProcess(0);
  }

 private:
  MainWindowState& s_;
};

// The window's side of the route; the window detaches the route from the
// graph before these go.
struct MainLineRoute {
  // Every member captures `s` or its window by reference, so the route must not outlive the window
  // state. The settings read the anonymous mode through the graph at each call, and the sender's
  // callback arms the socket-close timer.
  explicit MainLineRoute(MainWindowState& s)
      : away(MainAwayHook(s)),
        settings(ReadCustomColour(), [&graph = *s.graph] { return graph.modes.anonymous.load(); }),
        sender(s.window, [&s] { SetTimer(s.window, kTimerSocketClose, kSocketClosePeriodMs, nullptr); }),
        history(GetDlgItem(s.window, IDC_INPUT_LINE)),
        feedback(s.window),
        commandWindow(s),
        webcam(s.window, s.graph->model.room) {}

  // Bound to what MainAwayHook returns; this struct does not own it.
  AwayHook& away;
  ProgramLineSettings settings;
  WindowLineSender sender;
  ComboHistory history;
  WindowFeedback feedback;
  MainCommandWindow commandWindow;
  WebcamPrograms webcam;
};

// The parts must exist before AttachLineRoute, which is handed references to them. The callback
// registers the away, webcam and chat commands into the table the route owns.
void CreateLineRoute(MainWindowState& s) {
  s.lineRoute = new MainLineRoute(s);
  MainLineRoute& r = *s.lineRoute;
  s.graph->AttachLineRoute({r.settings, r.sender, r.history, r.feedback, r.commandWindow, r.away,
                            [&s, &webcam = r.webcam](CommandTable& table) {
                              RegisterMainAwayCommands(s, table);
                              RegisterWebcamCommands(table, webcam);
                              RegisterMainChatCommands(table, s);
                            }});
  // Completion of "/" and ":" words: the table's commands, the file's emotes.
  s.names.commands = [&s] {
    // Both completion sources check the graph at each call, so they return empty lists instead of
    // touching a route that is gone.
    ProgramLineRoute* route = s.graph ? s.graph->LineRoute() : nullptr;
    return route ? route->Commands().CompletionNames() : std::vector<std::string>();
  };
  s.names.emotes = [&s] { return s.graph ? s.graph->emotes.Names() : std::vector<std::string>(); };
}

// Order matters here. The completion callbacks are cleared and the graph detaches the route before
// its parts are deleted, so nothing can reach collaborators that have been freed.
void DestroyLineRoute(MainWindowState& s) {
  s.names.commands = nullptr;
  s.names.emotes = nullptr;
  if (s.graph) s.graph->DetachLineRoute();
  delete s.lineRoute;
  s.lineRoute = nullptr;
}

// Bundles the text, its source, the tool-bar buttons and the user list's selection into one
// request. Kept tells the caller to leave the input line as it is.
LineOutcome RouteLine(MainWindowState& s, std::string_view text, LineSource source) {
  ProgramLineRoute* route = s.graph ? s.graph->LineRoute() : nullptr;
  if (!route) return LineOutcome::Kept;  // a message before the window was made
  const std::string selected = s.userList ? SelectedUserName(s.userList) : std::string();
  return route->Route({text, source, ButtonsOf(s.window), selected});
}

void SendTriggeredMotd(MainWindowState& s) {
  ProgramLineRoute* route = s.graph ? s.graph->LineRoute() : nullptr;
  if (!route) return;
  const std::string selected = s.userList ? SelectedUserName(s.userList) : std::string();
  // The message of the day goes through the same route, with empty text and an Automatic source.
  route->SendMessageOfTheDay({"", LineSource::Automatic, ButtonsOf(s.window), selected});
}

// Returns true only when the route took the emote; without a route it returns false and nothing is
// sent.
bool SendEmoteLine(MainWindowState& s, std::string_view text) {
  ProgramLineRoute* route = s.graph ? s.graph->LineRoute() : nullptr;
  if (!route) return false;
  const std::string selected = s.userList ? SelectedUserName(s.userList) : std::string();
  return route->SendChatText(text, LineKind::Emote, {text, LineSource::Typed, ButtonsOf(s.window), selected}, false) ==
         LineOutcome::Taken;
}

std::string InputLineText(MainWindowState& s) {
  HWND input = GetDlgItem(s.window, IDC_INPUT_LINE);
  int length = GetWindowTextLengthA(input);
  // GetWindowTextA writes up to `length` characters plus a terminator into the buffer of length+1;
  // the resize then drops the terminator. An empty line gives an empty string.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(input, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// The input line is cleared only when the route took the line; a kept line stays so the user can
// edit it.
void OnInputLineEnter(MainWindowState& s) {
  if (RouteLine(s, InputLineText(s), LineSource::Typed) == LineOutcome::Taken)
    SetDlgItemTextA(s.window, IDC_INPUT_LINE, "");
}

// Completion reads `s.names`, which CreateLineRoute and CreateUserListPane fill in.
void AttachInputLineCompletion(MainWindowState& s) {
  AttachNameCompletion(GetDlgItem(s.window, IDC_INPUT_LINE), &s.names, true);
}
