// The main window of the program: a dialog of class "Corvelle:class" with its
// five panes, the menus, the application messages, the timers and the close.
// Each handler is a short call into the portable logic of ui/.
#include "ui/win32/main_window.h"

#include <richedit.h>

#include <new>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/clock_text.h"
#include "core/debug_log.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/startup_settings.h"
#include "core/status_line.h"
#include "core/win32/guarded_procedure.h"
#include "core/win32/placement_win32.h"
#include "net/connection_slots.h"
#include "net/net_activity.h"
#include "net/workers.h"
#include "platform/ask.h"
#include "platform/process.h"
#include "protocol/chat_session.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"
#include "ui/app_messages.h"
#include "ui/chat_control.h"
#include "ui/commands.h"
#include "ui/event_macro_line.h"
#include "ui/keyboard_state.h"
#include "ui/layout_settings.h"
#include "ui/main_timers.h"
#include "ui/menu_table.h"
#include "core/service_hosts.h"
#include "extras/win32/emotes_window.h"
#include "protocol/login_window.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/display_picture.h"
#include "ui/win32/desktop_surface.h"
#include "ui/win32/display_startup.h"
#include "ui/win32/login_panels.h"
#include "ui/win32/main_menu_win32.h"
#include "ui/win32/main_away.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/manager_window.h"
#include "ui/win32/record_handles.h"
#include "ui/win32/resource.h"
#include "ui/win32/splash.h"
#include "session/event_macros.h"
#include "session/textfile_command.h"
#include "services/win32/http_service.h"
#include "session/win32/buddy_window.h"
#include "session/win32/user_list_control.h"
#include "ui/win32/tray_icon.h"

static_assert(kUserListSelected == WM_APP + kAppUserListSelect && kUserListOpened == WM_APP + kAppUserListOpen);
static_assert(WM_APP + kAppRoomQuestion == kRoomQuestionMessage);
static_assert(IDC_MAIN_DISPLAY == kCmdDisplay && IDC_INPUT_LINE == kCmdInputLine && IDC_PAGE_DOWN == kCmdPageDownButton &&
              IDC_ROOM == kCmdRoomButton && IDC_SPEAK == kCmdSpeak && IDC_CLOCK == kCmdClock);

namespace {

MainWindowState* g_state = nullptr;
bool g_workersOutlived = false;

// A graph that workers may still use when its window goes: kept until the
// process ends.
void KeepToTheEnd(std::shared_ptr<ProgramGraph> graph) {
  static auto* kept = new std::vector<std::shared_ptr<ProgramGraph>>();
  kept->push_back(std::move(graph));
}
UINT g_wheelMessage = 0;

// The colours of the colour list, in order.
constexpr COLORREF kButtonColours[16] = {0xFFFFFF, 0x000000, 0x0000A0, 0x0000FF, 0x00A5FF, 0x00FFFF,
                                         0x00C000, 0x008000, 0xC0C000, 0xFFB000, 0xFF0000, 0xA00000,
                                         0xA000A0, 0xD000D0, 0xB080FF, 0x808080};
struct ColourButton {
  int id;
  const char* key;  // its caption, the key in [ColorButtons]
};
constexpr ColourButton kColourButtons[] = {
    {IDC_BOLD, "Bold"}, {IDC_ITALIC, "Italic"}, {IDC_UNDERLINE, "Underline"}, {IDC_COLOR, "Color"}, {IDC_FADE, "Fade"}};

// How long the close waits for a dialog it asked to end.
constexpr UINT kDialogEndPeriodMs = 100;

struct InitParams {
  int showState;
  std::string transcript;
};

// ---- Creation -------------------------------------------------------------------

// The stored placement, or the first-start default (maximised).
int PlaceWindow(HWND window, int showState) {
  if (ReadIniString("Placement", "Main", "", 128).empty()) {
    WriteIniString("Placement", "Main", "0,0,652,400,3");
    return SW_SHOWMAXIMIZED;
  }
  int stored = RestorePlacement(window, "Main", -1);
  return showState == SW_SHOWNORMAL || showState == SW_SHOWDEFAULT ? stored : showState;
}

HFONT ArialFont(HWND window, int pointSize) {
  HDC dc = GetDC(window);
  int height = -MulDiv(pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(window, dc);
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

void CreateFonts(MainWindowState& s) {
  int points = InputPointSize(App().options.InPtSize);
  s.inputFont = ArialFont(s.window, points);
  s.listFont = ArialFont(s.window, points);
  SendDlgItemMessageA(s.window, IDC_INPUT_LINE, WM_SETFONT, reinterpret_cast<WPARAM>(s.inputFont), FALSE);
  for (int id : {IDC_USER_LIST, IDC_SECOND_LIST})
    SendDlgItemMessageA(s.window, id, WM_SETFONT, reinterpret_cast<WPARAM>(s.listFont), FALSE);
}

void ReadColourButtons(HWND window) {
  HWND list = GetDlgItem(window, IDC_COLOUR_LIST);
  for (COLORREF colour : kButtonColours) SendMessageA(list, CB_ADDSTRING, 0, colour);
  for (const ColourButton& b : kColourButtons)
    CheckDlgButton(window, b.id, ReadIniString("ColorButtons", b.key, "0", 8) == "1" ? BST_CHECKED : BST_UNCHECKED);
  int index = ReadIniInt("ColorButtons", "Index", 1);
  SendMessageA(list, CB_SETCURSEL, index >= 0 && index < 16 ? index : 1, 0);
}

void SaveColourButtons(HWND window) {
  for (const ColourButton& b : kColourButtons)
    WriteIniString("ColorButtons", b.key, IsDlgButtonChecked(window, b.id) == BST_CHECKED ? "1" : "0");
  WriteIniInt("ColorButtons", "Index", static_cast<int32_t>(SendDlgItemMessageA(window, IDC_COLOUR_LIST, CB_GETCURSEL, 0, 0)));
}

// Status texts come from any thread: the ticker keeps the text and lets the
// window show it. The sink holds the ticker, not the window's state, so a
// thread still showing a text while the window goes reaches no freed state.
void InstallStatusTicker(MainWindowState& s) {
  s.statusTicker = std::make_shared<StatusTicker>(s.window, kMsgStatusChanged);
  SetStatusTicker(s.statusTicker);
}

void ShowIndicator(MainWindowState& s, bool receive, bool lit) {
  RecordBitmap picture = receive ? (lit ? kBitmapReceiveLit : kBitmapReceiveDim) : (lit ? kBitmapSendLit : kBitmapSendDim);
  SendDlgItemMessageA(s.window, receive ? IDC_PAGE_UP : IDC_PAGE_DOWN, BM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(RecordBitmapHandle(picture)));
}

void StartRecurringTimers(MainWindowState& s) {
  if (unsigned period = PingPeriodMs(App().options.PingMinutes)) SetTimer(s.window, kTimerPing, period, nullptr);
  if (IsClockMode(App().options.Meter)) SetTimer(s.window, kTimerClock, kClockPeriodMs, nullptr);
}

void SaveKeysAtClose(MainWindowState& s) {
  SaveColourButtons(s.window);
  s.graph->SaveAtClose();
  WriteIniInt("Options", "Zoom", App().options.Zoom);
  SavePlacement(s.window, "Main");
  const Options& o = App().options;
  WriteIniInt("Options", "Marquee", o.Marquee);
  WriteIniInt("Options", "MarqueeSpeed", o.MarqueeSpeed);
  WriteIniInt("Options", "MarqueeSmooth", o.MarqueeSmooth);
  WriteIniInt("Options", "ShowMarquee", o.ShowMarquee);
  WriteIniInt("Options", "LaySeq", o.LaySeq);
  WriteIniInt("Options", "LineSpace", o.LineSpace);
  WriteIniInt("Options", "SplitterPosn", o.SplitterPosn);
  WriteIniInt("Options", "SplitterLeft", o.SplitterLeft);
  WriteIniInt("Options", "SplitterHPos", o.SplitterHPos);
  WriteIniInt("Options", "FullScreen", o.FullScreen);
}

bool SendMainEventMacro(MainWindowState& s, MacroEvent event) {
  ProgramGraph& graph = *s.graph;
  return SendWindowEventMacro(s.window, event, graph.modes.anonymous.load(), graph.replacements, graph.macroSources);
}

std::unique_ptr<CloseSequence> MakeCloseSequence(MainWindowState& s) {
  CloseActions actions;
  actions.quitting = [&s] {
    if (s.graph->model.room.InRoom()) SendMainEventMacro(s, MacroEvent::Quit);
  };
  actions.stopChat = [&s] { return StopChat(s.window, [&s] { SetTimer(s.window, kTimerSocketClose, kSocketClosePeriodMs, nullptr); }); };
  actions.firstPass = [&s] {
    SaveKeysAtClose(s);
    App().closing = true;
    for (unsigned timer : kTimersStoppedAtClose) KillTimer(s.window, timer);
    KillTimer(s.window, kTimerClock);
  };
  actions.participants = {{"web server", [&s] { return s.http->StopAndIsBusy(); }},
                          {"worker threads", [] { return RunningWorkers() > 0; }}};
  auto close = std::make_unique<CloseSequence>(std::move(actions));
  close->SetDisconnectFirst(true);
  return close;
}

BOOL OnInit(HWND window, const InitParams& params) {
  g_state = new MainWindowState();
  MainWindowState& s = *g_state;
  s.window = window;
  s.transcript = params.transcript;
  App().mainWindow = window;
  platform::SetAskOwner(window);
  AttachConnectionSlots(window);
  s.graph = ProgramGraph::Build(DesktopSurface(window));
  ProgramGraph& graph = *s.graph;
  s.http = new HttpService(window, [&graph] {
    return WebcamCaption(graph.replacements, graph.macroSources, graph.client.AnonymousMode());
  });
  s.joinSubscription = s.graph->client.joinsCompleted().Subscribe(
      [&s](const std::string&) { SendMainEventMacro(s, MacroEvent::Enter); });
  s.buddyTitleSubscription = s.graph->buddyTitles().Subscribe([](std::string_view) { RetitleBuddyWindow(ChatName()); });
  s.manager = CreateManagerWindow();
  s.externalTextId = RegisterWindowMessageA("WM_Corvelle");
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_CORVELLE));
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ReadColourButtons(window);

  std::string welcome = ReadStartupSettings();
  s.graph->StartGroupIgnoreAutoload();
  ResolveLaySeqSetting();
  App().options.LineSpace = LineSpaceSetting(App().options.LineSpace);
  if (!CreateUserListPane(s)) {
    DestroyWindow(window);
    return FALSE;
  }
  CreateFonts(s);

  StartDisplays();
  s.display = CreateDisplay(window, IDC_MAIN_DISPLAY, WS_EX_CLIENTEDGE, static_cast<COLORREF>(-1));
  if (!s.display) {
    DestroyWindow(window);
    return FALSE;
  }
  if (App().options.Zoom != 64) SendMessageA(s.display, EM_SETZOOM, App().options.Zoom, 64);
  SetDisplayInputLine(s.display, GetDlgItem(window, IDC_INPUT_LINE));

  s.menu = BuildMainMenu();
  ApplyTopMenu(s);
  InstallMainCommands(s);
  AttachInputLineCompletion(s);
  CreateMainAway(s);
  CreateLineRoute(s);
  InstallStatusTicker(s);
  CheckRadioButton(window, IDC_SPEAK, IDC_EMOTE, IDC_SPEAK);
  CheckDlgButton(window, IDC_SCROLL, App().options.Scroll ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(window, IDC_ROOM, CurrentRoom().c_str());
  ShowIndicator(s, true, false);
  ShowIndicator(s, false, false);
  TakeActivity(true);
  TakeActivity(false);
  s.close = MakeCloseSequence(s);
  StartRecurringTimers(s);
  if (App().options.MinTo == 1) AddTrayIcon(window);
  if (App().options.FullScreen) ApplyFullScreen(s, true);

  if (!s.transcript.empty() && OpenCommandLineTranscript(s)) {
    LayOutPanes(s);
  } else {
    ShowWindow(window, PlaceWindow(window, params.showState));
    LayOutPanes(s);
    ChatPrint(window, LineStyle::Text, welcome + "\r\n");
    if (s.graph->ReplacementsCut()) ChatPrint(window, LineStyle::Error, ReplacementsTooManyText() + "\r\n");
    SetFocus(GetDlgItem(window, IDC_INPUT_LINE));
    ScrollDisplayToEnd(s.display);
    RunStartupLogin(window, GetKeyState(VK_CONTROL) < 0);
  }
  DismissSplash();
  return FALSE;  // the focus is set
}

// ---- Close and teardown ---------------------------------------------------------

void ReportStillBusy(const std::vector<std::string>& busy) {
  std::string text = "Corvelle closed while these were still busy:";
  for (const std::string& name : busy) text += " " + name;
  text += " (" + std::to_string(RunningWorkers()) + " worker threads); their state is left in place.";
  DebugLine(kDebugAlways, "CLOSE", text);
  OutputDebugStringA((text + "\n").c_str());
}

// Ends the modal dialogs the window owns (the ignore dialog, the spam
// dialog, a question box, ...) as their Cancel does: each saves what it holds
// as when the user closes it. True while one runs (the window is disabled
// then).
struct DialogSearch {
  HWND owner;
  bool found;
};

BOOL CALLBACK EndOwnedDialog(HWND candidate, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  char cls[16] = {};
  GetClassNameA(candidate, cls, sizeof cls);
  if (GetWindow(candidate, GW_OWNER) == search->owner && IsWindowEnabled(candidate) && lstrcmpA(cls, "#32770") == 0) {
    search->found = true;
    PostMessageA(candidate, WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}

bool EndOwnedDialogs(HWND window) {
  if (IsWindowEnabled(window)) return false;
  DialogSearch search{window, false};
  EnumThreadWindows(GetCurrentThreadId(), EndOwnedDialog, reinterpret_cast<LPARAM>(&search));
  // A disabled window whose dialog could not be found waits no longer.
  return search.found;
}

void OnClose(MainWindowState& s) {
  // The window goes only after its dialogs: a dialog open over it (the close
  // may come from the tray) ends first, and the close comes again.
  if (EndOwnedDialogs(s.window)) {
    SetTimer(s.window, kTimerClose, kDialogEndPeriodMs, nullptr);
    return;
  }
  CloseDecision decision = s.close->Pass();
  switch (decision.step) {
    case CloseStep::StayOpen:
      return;
    case CloseStep::Wait:
      SetTimer(s.window, kTimerClose, decision.delayMs, nullptr);
      return;
    case CloseStep::Destroy:
      if (!decision.stillBusy.empty()) ReportStillBusy(decision.stillBusy);
      CloseEmotesWindow();  // keeps its placement; destroyed with the window it would not
      if (s.manager) DestroyWindow(s.manager);
      s.manager = nullptr;
      DestroyWindow(s.display);  // lines written from now on are dropped
      s.display = nullptr;
      DestroyWindow(s.window);
      return;
  }
}

// Messages that carry a heap block and were never taken are freed here.
void FreePendingBlocks(HWND window) {
  const UINT first = AppMessageNumber(kAppPrivateText);
  MSG msg;
  while (PeekMessageA(&msg, window, first, first, PM_REMOVE))
    if (CarriesHeapBlock(msg.message)) FreeMessageBlock(reinterpret_cast<void*>(msg.lParam));
  while (PeekMessageA(&msg, window, kMsgEventMacroCommand, kMsgEventMacroCommand, PM_REMOVE))
    TakeEventMacroCommand(msg.lParam);  // freed unrouted
}

void OnDestroy(HWND window) {
  MainWindowState* s = g_state;
  RemoveTrayIcon(window);
  SetStatusSink({});
  if (s && s->statusTicker) s->statusTicker->Close();
  FreePendingBlocks(window);
  SetWindowChatEvents(window, nullptr);
  // Questions of the network and protocol layers are declined from now on.
  if (s && s->graph) s->graph->notices.Close();
  // A connection whose close timer had not come yet is closed now.
  KillTimer(window, kTimerSocketClose);
  FinishSocketClose(window);
  g_workersOutlived = RunningWorkers() > 0;
  if (s) {
    DestroyListWindows(*s);
    if (s->manager) DestroyWindow(s->manager);
    if (s->menu && !GetMenu(window)) DestroyMenu(s->menu);  // an attached menu goes with the window
    if (s->inputFont) DeleteObject(s->inputFont);
    if (s->listFont) DeleteObject(s->listFont);
    s->joinSubscription = {};
    s->buddyTitleSubscription = {};
    DestroyLineRoute(*s);
    // The web server goes before the graph that gives its webcam caption; it
    // stays, like the graph, while its workers outlive the window.
    if (!g_workersOutlived) delete s->http;
    // A worker still running may be in the middle of a line for this display
    // or inside the chat client: the graph stays (the process ends soon)
    // rather than go under it, and so does the away status that follows the
    // client's moments.
    if (g_workersOutlived)
      KeepToTheEnd(std::move(s->graph));
    else
      DestroyMainAway(*s);
    delete s;
  }
  g_state = nullptr;
  DetachConnectionSlots(window);
  App().mainWindow = nullptr;
  platform::SetAskOwner(nullptr);
  PostQuitMessage(0);
}

// ---- Application messages and timers -------------------------------------------

void OnActivity(MainWindowState& s, bool receive, bool started) {
  ActivityIndicator& indicator = receive ? s.receive : s.send;
  UINT timer = receive ? kTimerReceiveLight : kTimerSendLight;
  ActivityIndicator::Step step = indicator.Change(started, GetTickCount());
  if (step.stopTimer) KillTimer(s.window, timer);
  if (step.show) ShowIndicator(s, receive, step.lit);
  if (step.timerMs) SetTimer(s.window, timer, step.timerMs, nullptr);
}

// The message stands for every change since the window last took one: a call
// that began and ended meanwhile still lights the indicator for its minimum
// time.
void OnActivityMessage(MainWindowState& s, bool receive, bool started) {
  ActivitySince since = TakeActivity(receive);
  if (started || since.started) OnActivity(s, receive, true);
  if (since.idle) OnActivity(s, receive, false);
}

void OnIndicatorTimer(MainWindowState& s, bool receive) {
  ActivityIndicator::Step step = (receive ? s.receive : s.send).TimerDue();
  KillTimer(s.window, receive ? kTimerReceiveLight : kTimerSendLight);
  if (step.show) ShowIndicator(s, receive, step.lit);
}

void UpdateLineCounter(MainWindowState& s) {
  if (std::shared_ptr<Display> display = FindDisplay(s.display))
    SetDlgItemInt(s.window, IDC_LINE_COUNTER, static_cast<UINT>(display->LineCount()), FALSE);
}

void OnPingTimer(MainWindowState& s) {
  PingTick tick = PingTickAction(App().options.PingMinutes, WindowSocket(s.window) != platform::kNoSocket);
  if (tick.stopTimer) KillTimer(s.window, kTimerPing);
  if (!tick.sendPing) return;
  OnWindowConnection(s.window, [](ChatConnection& connection) {
    if (PingServer(connection)) ShowStatus("*ping*");
  });
}

void OnTimer(MainWindowState& s, UINT_PTR id) {
  switch (id) {
    case kTimerPing: OnPingTimer(s); break;
    case kTimerSocketClose:
      KillTimer(s.window, kTimerSocketClose);
      FinishSocketClose(s.window);
      break;
    case kTimerClose:
      KillTimer(s.window, kTimerClose);
      PostMessageA(s.window, WM_CLOSE, 0, 0);
      break;
    case kTimerReceiveLight: OnIndicatorTimer(s, true); break;
    case kTimerSendLight: OnIndicatorTimer(s, false); break;
    case kTimerDisplayResume:
      if (s.display) ResumeDisplay(s.display);
      break;
    case kTimerKnock:
      if (!s.graph->KnockTick()) KillTimer(s.window, kTimerKnock);
      break;
    case kTimerPaste:
      if (s.graph->PasteTick())
        SetTimer(s.window, kTimerPaste, PastePeriodMs(App().options.Delay.load()), nullptr);
      else
        KillTimer(s.window, kTimerPaste);
      break;
    case kTimerClock:
      if (!IsClockMode(App().options.Meter)) {
        KillTimer(s.window, kTimerClock);
        SetDlgItemTextA(s.window, IDC_CLOCK, "");
      } else {
        SetDlgItemTextA(s.window, IDC_CLOCK, ClockTextNow(App().options.Meter).c_str());
      }
      UpdateLineCounter(s);
      break;
  }
}

void RejoinForWebcam(MainWindowState& s) {
  if (WindowSocket(s.window) == platform::kNoSocket) return;
  // A silent re-entry that keeps the user list.
  s.graph->joins.Join(CurrentRoom(), kRejoinKeepList);
}

bool IsOwnWindow(HWND window) {
  DWORD process = 0;
  return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

// True when the message was an application message of the table.
bool OnAppMessage(MainWindowState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_APP || message > WM_APP + kAppManagerCount) return false;
  switch (static_cast<AppMessage>(message - WM_APP)) {
    case kAppPrivateText: {
      // Only a block the program posted is read; a made-up one is dropped.
      if (std::optional<PrivateText> text = TakePrivateTextBlock(reinterpret_cast<void*>(lParam)))
        ChatPrint(s.window, LineStyle::Private, text->sender + " : " + text->text + "\r\n");
      return true;
    }
    case kAppUserListSelect:
      if (wParam == IDC_USER_LIST) OnUserListSelected(s);
      return true;
    case kAppUserListOpen:
      if (wParam == IDC_USER_LIST) OnUserListOpened(s);
      return true;
    case kAppTrayIcon:
      OnTrayMessage(s.window, lParam, s.commands.Has(kCmdBuddies));
      return true;
    case kAppActivity:
      OnActivityMessage(s, wParam == 1, lParam == 1);
      return true;
    case kAppLoginSucceeded:
      OnChatLoginCompleted(s);
      return true;
    case kAppRoomQuestion:
      s.graph->client.AskRoomQuestion();
      return true;
    case kAppScrollToEnd:
      if (App().options.Scroll && !ScrollLockOn() && s.display) ScrollDisplayToEnd(s.display);
      UpdateLineCounter(s);
      return true;
    case kAppManualUpdate:
      ShowStatus(" Manual Update Required");
      platform::ShellOpen(std::string(service::kServiceHomePage) + "getzip.html");
      return true;
    case kAppRelayout:
      if (IsRelayoutRequest(wParam)) LayOutPanes(s);
      return true;
    case kAppInsertPicture:
      // The sender keeps the bitmap; only a display of this program and a
      // real bitmap are used (another process may send anything).
      if (IsOwnWindow(reinterpret_cast<HWND>(wParam)) && GetObjectType(reinterpret_cast<HGDIOBJ>(lParam)) == OBJ_BITMAP)
        InsertDisplayPicture(reinterpret_cast<HWND>(wParam), reinterpret_cast<HBITMAP>(lParam));
      return true;
    case kAppWebcamState:
      if (auto presence = WebcamPresence(wParam, lParam)) {
        ProgramChatSession().webcamPresence = *presence;
        RejoinForWebcam(s);
      }
      return true;
    default:
      return true;  // messages of features that are not part of the program yet
  }
}

BOOL OnCopyData(MainWindowState& s, const COPYDATASTRUCT* data) {
  if (!data) return FALSE;
  auto text = ExternalText(data->dwData, s.externalTextId, data->lpData, data->cbData);
  if (!text) return FALSE;
  RouteLine(s, *text, LineSource::CopyData);
  SetWindowLongPtrA(s.window, DWLP_MSGRESULT, TRUE);
  return TRUE;
}

// The colour list draws its colours.
void DrawColourItem(const DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) return;
  RECT r = item->rcItem;
  FillRect(item->hDC, &r, GetSysColorBrush((item->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  InflateRect(&r, -2, -2);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(item->itemData));
  FillRect(item->hDC, &r, brush);
  DeleteObject(brush);
  FrameRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void OnSize(MainWindowState& s, WPARAM kind) {
  if (kind == SIZE_MINIMIZED) {
    if (TrayIconShown()) ShowWindow(s.window, SW_HIDE);
    return;
  }
  RECT r;
  GetWindowRect(s.window, &r);
  if (GetMenu(s.window) && SetMenuCaptionsNarrow(s.menu, UseShortCaptions(r.right - r.left, LongMenuCaptionsWidth(s.window))))
    DrawMenuBar(s.window);
  LayOutPanes(s);
}

BOOL Handled(HWND window, LRESULT result) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The window's lists and records are made here; when memory runs out for
    // one of them the window is not made at all and start-up fails, rather
    // than run on with a part missing.
    try {
      return OnInit(window, *reinterpret_cast<const InitParams*>(lParam));
    } catch (const std::bad_alloc&) {
      DestroyWindow(window);
      return FALSE;
    }
  }
  if (!g_state || g_state->window != window) return FALSE;
  MainWindowState& s = *g_state;
  if (OnAppMessage(s, message, wParam, lParam)) return TRUE;
  if (OnMainAwayMessage(s, message, wParam, lParam)) return TRUE;
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        HWND focus = GetFocus();
        HWND input = GetDlgItem(window, IDC_INPUT_LINE);
        if (focus && (focus == input || IsChild(input, focus))) OnInputLineEnter(s);
        return TRUE;
      }
      if (id == IDCANCEL) return TRUE;  // Escape does not close the main window
      s.commandCode = HIWORD(wParam);
      s.commands.Run(id);
      return TRUE;
    }
    case WM_ACTIVATE:
      // The click that brings the window back is not meant to leave the typing
      // stranded in the display: the display's next plain click returns the
      // focus to the input line.
      WriteWindowSlot(window, kSlotFocusBack, LOWORD(wParam) == WA_CLICKACTIVE ? 1 : 0);
      return FALSE;  // the dialog restores the focus it had
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != kSysCmdShowMenu) return FALSE;
      App().options.TopMenu = 1;
      WriteIniInt("Options", "TopMenu", 1);
      ApplyTopMenu(s);
      return TRUE;
    case WM_INITMENUPOPUP:
      UpdateMenuStates(reinterpret_cast<HMENU>(wParam), s.commands);
      UpdateLoginMenu(reinterpret_cast<HMENU>(wParam));
      return TRUE;
    case WM_SIZE:
      OnSize(s, wParam);
      return TRUE;
    case WM_SETTINGCHANGE:
      LayOutPanes(s);
      return TRUE;
    case WM_TIMER:
      OnTimer(s, wParam);
      return TRUE;
    case WM_CLOSE:
      OnClose(s);
      return TRUE;
    case WM_DESTROY:
      OnDestroy(window);
      return TRUE;
    case WM_COPYDATA:
      return OnCopyData(s, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_SETCURSOR:
      return OnSplitterCursor(s) ? Handled(window, TRUE) : FALSE;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      return OnSplitterMouse(s, message, lParam) ? TRUE : FALSE;
    case WM_MEASUREITEM:
      if (wParam == IDC_COLOUR_LIST) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
        return TRUE;
      }
      return FALSE;
    case WM_DRAWITEM:
      if (wParam == IDC_COLOUR_LIST) {
        DrawColourItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      return FALSE;
    case kMsgFilterNotices:
      OnFilterNotices(s);
      return TRUE;
    case kMsgEventMacroCommand:
      if (std::unique_ptr<std::string> line = TakeEventMacroCommand(lParam))
        RouteLine(s, *line, LineSource::EventMacro);
      return TRUE;
    case kMsgStatusChanged:
      if (s.statusTicker) SetDlgItemTextA(window, IDC_MARQUEE, s.statusTicker->Text().c_str());
      return TRUE;
    case kMsgNoticeQuestions:
      if (s.graph) s.graph->notices.AskPending();
      return TRUE;
    case kMsgMotd:
      SendTriggeredMotd(s);
      return TRUE;
  }
  return FALSE;
}

// Ctrl with the wheel zooms the chat display by one step.
bool ZoomByWheel(const MSG& msg) {
  if (!g_state || !g_state->display) return false;
  int delta;
  if (msg.message == WM_MOUSEWHEEL) {
    if (!(GET_KEYSTATE_WPARAM(msg.wParam) & MK_CONTROL)) return false;
    delta = GET_WHEEL_DELTA_WPARAM(msg.wParam);
  } else if (g_wheelMessage && msg.message == g_wheelMessage) {
    if (!(GetKeyState(VK_CONTROL) & 0x8000)) return false;
    delta = static_cast<int>(msg.wParam);
  } else {
    return false;
  }
  if (msg.hwnd != g_state->display && msg.hwnd != g_state->window) return false;
  App().options.Zoom = ZoomAfterWheel(App().options.Zoom, delta);
  SendMessageA(g_state->display, EM_SETZOOM, App().options.Zoom, 64);
  return true;
}

}  // namespace

HWND MainWindowHandle() { return g_state ? g_state->window : nullptr; }

MainWindowState* MainState() { return g_state; }

bool WorkersOutlivedClose() { return g_workersOutlived; }

bool PreTranslateMainMessage(MSG& msg, HACCEL accelerators) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_SCROLL) SetScrollLockOn((GetKeyState(VK_SCROLL) & 1) != 0);
  if (ZoomByWheel(msg)) return true;
  HWND main = MainWindowHandle();
  if (main && accelerators && TranslateAcceleratorA(main, accelerators, &msg)) return true;
  HWND active = GetActiveWindow();
  return active && IsDialogMessageA(active, &msg);
}

void RunMessageLoop(HACCEL accelerators) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslateMainMessage(msg, accelerators)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (HWND main = MainWindowHandle()) DestroyWindow(main);
}

HWND CreateMainWindow(int showState, const std::string& transcript) {
  g_workersOutlived = false;
  g_wheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  InitParams params{showState, transcript};
  HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                   GuardedProcedure<MainDialogProc>,
                                   reinterpret_cast<LPARAM>(&params));
  return window && MainWindowHandle() == window ? window : nullptr;
}

bool RunMainWindow(int showState, const std::string& transcript) {
  HACCEL accelerators = CreateMainAccelerators();
  if (!accelerators) return false;
  if (!CreateMainWindow(showState, transcript)) {
    DestroyAcceleratorTable(accelerators);
    return false;
  }
  RunMessageLoop(accelerators);
  DestroyAcceleratorTable(accelerators);
  return true;
}
