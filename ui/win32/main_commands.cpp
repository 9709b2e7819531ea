// What the commands of the main window do: one handler a command, installed
// here. A command without a handler shows greyed, so entries whose features
// come later never pretend to work.
#include <windows.h>
#include <richedit.h>

#include <memory>
#include <optional>
#include <string>

#include "core/app_record.h"
#include "core/clock_text.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/connection_slots.h"
#include "platform/ask.h"
#include "protocol/chat_session.h"
#include "protocol/requests.h"
#include "protocol/login.h"
#include "protocol/login_window.h"
#include "protocol/window_events.h"
#include "extras/win32/emotes_window.h"
#include "platform/process.h"
#include "services/win32/http_service.h"
#include "session/win32/blender_dialog.h"
#include "session/win32/user_list_control.h"
#include "session/win32/replacement_dialog.h"
#include "ui/chat_control.h"
#include "ui/commands.h"
#include "ui/main_timers.h"
#include "ui/win32/connection_dialog.h"
#include "ui/win32/layout_dialog.h"
#include "ui/win32/login_panels.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/smiley_menu.h"
#include "ui/win32/transcript_viewer.h"

namespace {

// Buttons of the panes that do something only once their feature is there.
constexpr int kFeatureButtons[] = {IDC_USERS, IDC_BUDDIES, IDC_FACE, IDC_MIN, IDC_MED, IDC_MAX, IDC_PREV, IDC_ROOM,
                                   IDC_IGNORE};

// A switch of [Options]: the handler flips it, writes it and applies it.
void Toggle(MainWindowState& s, int command, AtomicInt Options::*key, const char* name,
            std::function<void(MainWindowState&)> apply = {}) {
  s.commands.Set(
      command,
      [&s, key, name, apply] {
        AtomicInt& value = App().options.*key;
        value = value.load() != 0 ? 0 : 1;
        WriteIniInt("Options", name, value.load());
        if (apply) apply(s);
      },
      [key] { return App().options.*key != 0; });
}

void ApplyTopMost(MainWindowState& s) {
  SetWindowPos(s.window, App().options.TopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ApplyClock(MainWindowState& s) {
  if (IsClockMode(App().options.Meter)) {
    SetTimer(s.window, kTimerClock, kClockPeriodMs, nullptr);
    SetDlgItemTextA(s.window, IDC_CLOCK, ClockTextNow(App().options.Meter).c_str());
  } else {
    KillTimer(s.window, kTimerClock);
    SetDlgItemTextA(s.window, IDC_CLOCK, "");
  }
  LayOutPanes(s);  // the clock's row comes or goes
}

void ScrollDisplay(MainWindowState& s, WPARAM how) {
  if (s.display) SendMessageA(s.display, EM_SCROLL, how, 0);
}

// "With &Scroll Bar": older rich edit controls may not redraw the scroll bar
// until the program starts again, so the user may restart at once.
void ApplyScrollBar(MainWindowState& s) {
  if (!s.display) return;
  ShowScrollBar(s.display, SB_VERT, App().options.ShowVBar != 0);
  if (DisplayKindOf(s.display) >= DisplayKind::RichEdit3) return;
  const platform::Answer answer = platform::Ask(
      "On this system the vertical scroll bar\nmight not change or scroll properly\nuntil you restart the chat "
      "program.\n\nDo you want to restart Corvelle now?",
      "Vertical Scroll Bar", platform::kAskYesNo | platform::kAskIconQuestion);
  if (answer != platform::Answer::Yes) return;
  App().restartRequested = true;
  PostMessageA(s.window, WM_CLOSE, 0, 0);
}

void ChooseLayout(MainWindowState& s) {
  LayoutChoice choice{App().options.LaySeq, App().options.LineSpace};
  if (!RunLayoutDialog(s.window, choice)) return;
  App().options.LaySeq = choice.laySeq;
  App().options.LineSpace = choice.lineSpace;
  WriteIniInt("Options", "LaySeq", choice.laySeq);
  WriteIniInt("Options", "LineSpace", choice.lineSpace);
  LayOutPanes(s);
}

void ShowAbout(MainWindowState&) {
  platform::Ask("Corvelle (build " + std::to_string(kBuildNumber) + ")\nA chat client for the YCHT and YMSG protocols.",
                "About Corvelle", platform::kAskOk | platform::kAskIconInfo);
}

// ---- The login panels -------------------------------------------------------------
// "&Login..." (kCmdLogin; notification code 5 when posted as the automatic login
// at start-up) and "&Chat..." (kCmdChat) open the panels of the HTTP login; the
// login worker presses them by posting the same commands.
static_assert(kCmdLogin == kCommandLogin && kCmdChat == kCommandChat && kCmdAutoConnect == kCommandAutoConnect);

void ConnectLoginPanels(MainWindowState& s) {
  CommandHandlers& c = s.commands;
  c.Set(kCmdLogin, [&s] {
    if (OnLoginCommand(s.window, s.commandCode) == LoginCommandAction::ShowLoginPanel) ShowLoginPanel(s.window);
  });
  c.Set(kCmdChat, [&s] {
    if (OnChatCommand() == ChatCommandAction::ShowLoginPanel) {
      ShowLoginPanel(s.window);
      return;
    }
    // The start room chosen in the panel is the room the user asks for.
    const std::shared_ptr<ProgramGraph> graph = s.graph;
    ShowChatPanel(s.window, [graph](const std::string& room) { graph->joins.Join(room); });
  });
  c.Set(kCmdAutoConnect, [] { SetAutoConnect(App().options.AutoConnect == 0); },
        [] { return App().options.AutoConnect != 0; });
}

// ---- The transcript viewer ----------------------------------------------------------
// "&Open..." and "&Save..." of the Transcript menu are connected here once the
// transcript viewer is part of the program.
void ConnectTranscriptCommands(MainWindowState&) {}

}  // namespace

void ClearScreen(MainWindowState& s) {
  if (!s.display) return;
  ClearDisplay(s.display);
  SetDlgItemInt(s.window, IDC_LINE_COUNTER, 0, FALSE);
}

void ApplyWindowSetting(MainWindowState& s, WindowSetting setting) {
  const Options& o = App().options;
  switch (setting) {
    case WindowSetting::History: SendDlgItemMessageA(s.window, IDC_INPUT_LINE, CB_RESETCONTENT, 0, 0); break;
    case WindowSetting::TopMost: ApplyTopMost(s); break;
    case WindowSetting::FullScreen: ApplyFullScreen(s, o.FullScreen != 0); break;
    case WindowSetting::TopMenu: ApplyTopMenu(s); break;
    case WindowSetting::Layout: LayOutPanes(s); break;
    case WindowSetting::Scroll: CheckDlgButton(s.window, IDC_SCROLL, o.Scroll != 0 ? BST_CHECKED : BST_UNCHECKED); break;
    case WindowSetting::RawMode:
      for (int id : {IDC_MIN, IDC_MED, IDC_MAX}) EnableWindow(GetDlgItem(s.window, id), !s.graph->modes.raw.load());
      break;
    case WindowSetting::PingTimer:
      if (unsigned period = PingPeriodMs(o.PingMinutes)) SetTimer(s.window, kTimerPing, period, nullptr);
      else KillTimer(s.window, kTimerPing);
      break;
    case WindowSetting::Zoom:
      if (s.display) SendMessageA(s.display, EM_SETZOOM, static_cast<WPARAM>(o.Zoom.load()), 64);
      break;
    case WindowSetting::TextWrap:
      if (s.display) SendMessageA(s.display, EM_SETTARGETDEVICE, 0, CurrentStyles()->textWrap != 0 ? 0 : 1);
      break;
  }
}

void OpenEmotes(MainWindowState& s) {
  const std::shared_ptr<ProgramGraph> graph = s.graph;
  EmotesWindowLinks links;
  links.putOnInputLine = [&s](const std::string& text) { SetDlgItemTextA(s.window, IDC_INPUT_LINE, text.c_str()); };
  links.send = [&s](std::string_view text) { return SendEmoteLine(s, text); };
  links.openProgram = [](const std::string& program, const std::string& args) {
    return platform::StartProgram(program, args);
  };
  OpenEmotesWindow(s.window, graph->emotes, s.userList ? SelectedUserName(s.userList) : std::string(),
                   std::move(links));
}

void InstallMainCommands(MainWindowState& s) {
  CommandHandlers& c = s.commands;
  c.Set(kCmdExit, [&s] { PostMessageA(s.window, WM_CLOSE, 0, 0); });
  c.Set(kCmdConnection, [&s] { RunConnectionDialog(s.window); });
  c.Set(kCmdLayout, [&s] { ChooseLayout(s); });
  c.Set(kCmdClearScreen, [&s] { ClearScreen(s); });
  c.Set(kCmdTranscriptOpen, [] { OpenTranscriptDialog(); });
  c.Set(kCmdTranscriptSave, [&s] { SaveTranscriptDialog(s.window); });
  Toggle(s, kCmdFullScreen, &Options::FullScreen, "FullScreen",
         [](MainWindowState& st) { ApplyFullScreen(st, App().options.FullScreen != 0); });
  Toggle(s, kCmdHistory, &Options::History, "History",
         [](MainWindowState& st) { SendDlgItemMessageA(st.window, IDC_INPUT_LINE, CB_RESETCONTENT, 0, 0); });
  Toggle(s, kCmdKeepOnTop, &Options::TopMost, "TopMost", ApplyTopMost);
  Toggle(s, kCmdShowMarquee, &Options::ShowMarquee, "ShowMarquee", LayOutPanes);
  Toggle(s, kCmdShowTopMenu, &Options::TopMenu, "TopMenu", ApplyTopMenu);
  Toggle(s, kCmdShowUserList, &Options::ShowUserList, "ShowUserList", LayOutPanes);
  Toggle(s, kCmdScrollBar, &Options::ShowVBar, "ShowVBar", ApplyScrollBar);
  c.Set(
      kCmdShowClock,
      [&s] {
        App().options.Meter = IsClockMode(App().options.Meter) ? 0 : kMeterDateClock;
        WriteIniInt("Options", "Meter", App().options.Meter);
        ApplyClock(s);
      },
      [] { return IsClockMode(App().options.Meter); });
  c.Set(kCmdScrollButton, [&s] {
    App().options.Scroll = IsDlgButtonChecked(s.window, IDC_SCROLL) == BST_CHECKED ? 1 : 0;
    WriteIniInt("Options", "Scroll", App().options.Scroll);
  });
  c.Set(kCmdPageUpButton, [&s] { ScrollDisplay(s, SB_PAGEUP); });
  c.Set(kCmdPageDownButton, [&s] { ScrollDisplay(s, SB_PAGEDOWN); });
  c.Set(kCmdAbout, [&s] { ShowAbout(s); });
  c.Set(kCmdBuddies, [&s] { OpenBuddies(s); });
  c.Set(kCmdIgnore, [&s] { OpenIgnoreDialog(s); });
  c.Set(kCmdIgnoreButton, [&s] { OpenIgnoreDialog(s); });
  c.Set(kCmdSpamFilters, [&s] { OpenSpamDialog(s); });
  c.Set(kCmdMinButton, [&s] { SetNoiseFilterLevel(s, 1); });
  c.Set(kCmdMedButton, [&s] { SetNoiseFilterLevel(s, 2); });
  c.Set(kCmdMaxButton, [&s] { SetNoiseFilterLevel(s, 3); });
  c.Set(kCmdGroupIgnore, [&s] { OpenGroupIgnoreDialog(s); });
  c.Set(kCmdReplacements, [&s] {
    const std::shared_ptr<ProgramGraph> graph = s.graph;
    ShowReplacements(s.window, graph->replacements, graph->settings);
  });
  c.Set(kCmdBlender, [&s] {
    const std::shared_ptr<ProgramGraph> graph = s.graph;
    ShowBlender(s.window, graph->blend, graph->settings, ChatName());
  });
  c.Set(kCmdRoomButton, [&s] { AskForRoom(s); });
  c.Set(kCmdJoinRoom, [&s] { AskForRoom(s); });
  c.Set(kCmdBuddiesButton, [&s] { OpenBuddies(s); });
  c.Set(kCmdEmoteMenu, [&s] { OpenEmotes(s); });
  c.Set(kCmdFileSharing, [&s] { s.http->OpenWindow(); }, [&s] { return s.http->Server().Settings().access; });
  // The "Face" button (Ctrl+S) pops up the smiley face menu, which is offered
  // only while the smiley font is installed; without it the button stays grey.
  if (SmileyMenuAvailable())
    c.Set(kCmdFaceButton, [&s] { OpenSmileyMenu(s.window, GetDlgItem(s.window, IDC_INPUT_LINE)); });
  ConnectLoginPanels(s);
  ConnectTranscriptCommands(s);

  for (int id : kFeatureButtons) EnableWindow(GetDlgItem(s.window, id), c.Has(id));
  if (App().options.TopMost) ApplyTopMost(s);
}

void OnChatLoginCompleted(MainWindowState& s) {
  ProgramChatSession().connectionState = kConnectionLoggedIn;
  ChatNameChanged(s);
  s.graph->joins.JoinAfterLogin();
}

void AskForRoom(MainWindowState& s) {
  const std::shared_ptr<ProgramGraph> graph = s.graph;
  std::optional<std::string> room = graph->questions.AskText("Room to join:", "Join a Room", CurrentRoom());
  if (!room || room->empty()) return;
  if (graph->joins.Join(room->substr(0, kMaxJoinText)) != JoinResult::NotConnected) return;
  // Not connected: the chat starts (or the login opens) and joins the room after its login.
  HWND window = static_cast<HWND>(graph->window);
  StartMainChat(window, [window] { PostMessageA(window, WM_COMMAND, kCmdLogin, 0); });
}

void StartChatConnection(MainWindowState& s) {
  StartMainChat(s.window, [&s] { PostMessageA(s.window, WM_COMMAND, kCmdLogin, 0); });
}

bool OpenCommandLineTranscript(MainWindowState& s) {
  // The program opens as a transcript viewer: the main window stays hidden and
  // closing the viewer closes the program.
  ShowWindow(s.window, SW_HIDE);
  OpenTranscriptViewer(0, s.transcript);
  return true;
}
