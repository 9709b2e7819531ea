/*
 * Keeps at most one transcript viewer, whose window, display control and load under way live in
 * g_viewer. OpenTranscriptViewer creates or raises the window and hands the file to RequestLoad.
 * RequestLoad refuses while a load runs; otherwise it starts a TranscriptLoad and a 10 ms timer
 * whose ticks call ContinueLoad until the load ends. Destroying the window resets g_viewer, which
 * ends any load, and closes a hidden main window. Saving writes the main display and remembers the
 * file name for the next file dialog.
 */
#include "ui/win32/transcript_viewer.h"

#include <richedit.h>

#include <memory>
#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_transcript.h"
#include "core/transcript_load.h"
#include "core/settings.h"
#include "core/win32/placement_win32.h"
#include "platform/ask.h"
#include "session/win32/file_picker.h"
#include "ui/win32/chat_display.h"
#include "ui/win32/display_ids.h"

namespace {

const char kViewerClass[] = "CorvelleTranscript:class";
// A transcript loads in slices of about kLoadSliceMs, one a timer tick, and a
// slice ends early when input is waiting: keys, clicks, painting and closing
// the window all come between the pieces, never inside one.
constexpr UINT_PTR kLoadTimer = 1;
constexpr UINT kLoadTickMs = 10;
constexpr DWORD kLoadSliceMs = 30;

// window and display are set together when the window is created, and load is non-null only while
// a load is under way.
struct ViewerState {
  HWND window = nullptr;
  HWND display = nullptr;
  std::unique_ptr<TranscriptLoad> load;  // the load under way; it goes with the window
};
ViewerState g_viewer;

std::string LastTranscript() {
  std::string last = ReadIniString("Options", "Transcript", "", MAX_PATH);
  // Falls back to chatsave.cvt when no transcript has been saved yet; the name seeds the file
  // dialog.
  return last.empty() ? std::string("chatsave.cvt") : last;
}

// Asks for a file; `save` for the save dialog (its type index comes back in `type`).
std::string AskFileName(HWND owner, bool save, TranscriptType* type) {
  static const char kFilter[] =
      "Corvelle Chat Transcript(*.cvt)\0*.cvt\0Rich Text(*.rtf)\0*.rtf\0Plain Text(*.txt)\0*.txt\0";
  static const char kOpenFilter[] =
      "Corvelle Chat Transcript(*.cvt)\0*.cvt\0Rich Text(*.rtf)\0*.rtf\0Plain Text(*.txt;*.log)\0*.txt;*.log\0"
      "All Files(*.*)\0*.*\0";
  std::optional<FileChoice> choice = ChooseFile(owner, save, save ? kFilter : kOpenFilter, LastTranscript());
  if (!choice) return {};
  // Filter indices start at 1, so 1, 2 and 3 give types 0, 1 and 2; any other index gives 0.
  if (type) *type = static_cast<TranscriptType>(choice->filterIndex >= 1 && choice->filterIndex <= 3 ? choice->filterIndex - 1 : 0);
  return choice->name;
}

void LayOut(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  if (g_viewer.display) MoveWindow(g_viewer.display, 0, 0, r.right, r.bottom, TRUE);
}

// True (after telling the user) when a load is under way.
bool RefusedWhileLoading() {
  if (!g_viewer.load) return false;
  platform::Ask("Transcript Busy", "Corvelle", platform::kAskOk | platform::kAskIconInfo);
  return true;
}

void StopLoad() {
  // The timer is killed before the load is freed, so no further slice is scheduled.
  if (g_viewer.window) KillTimer(g_viewer.window, kLoadTimer);
  g_viewer.load.reset();
}

// A shown transcript is shown from its start.
void ShowFromStart() {
  FlushDisplay(g_viewer.display);
  SendMessageA(g_viewer.display, EM_SETSEL, 0, 0);
  SendMessageA(g_viewer.display, EM_SCROLLCARET, 0, 0);
}

void StartLoad(const std::string& file) {
  SetWindowTextA(g_viewer.window, ("Transcript - " + file).c_str());
  // Constructing the load opens the file, and GetResult then says whether stepping should follow.
  auto load = std::make_unique<TranscriptLoad>(g_viewer.display, file);
  switch (load->GetResult()) {
    case TranscriptLoad::Result::Loading:
      g_viewer.load = std::move(load);
      SetTimer(g_viewer.window, kLoadTimer, kLoadTickMs, nullptr);
      break;
    case TranscriptLoad::Result::CannotOpen:
      platform::Ask("File open failed\n" + file, "Error", platform::kAskOk | platform::kAskIconError);
      break;
    default:  // refused: the display says why
      break;
  }
}

// One slice of the load under way.
void ContinueLoad() {
  // A tick that arrives with no load only stops the timer.
  if (!g_viewer.load) {
    StopLoad();
    return;
  }
  DWORD start = GetTickCount();
  // Step returns true while work remains. The slice returns early after 30 ms or as soon as
  // keyboard or mouse input is queued, and the timer stays armed for the next slice.
  while (g_viewer.load->Step())
    if (GetTickCount() - start >= kLoadSliceMs || HIWORD(GetQueueStatus(QS_INPUT)) != 0) return;
  TranscriptLoad::Result result = g_viewer.load->GetResult();
  StopLoad();
  // Only a load that finished, even a damaged one, is scrolled back to its start.
  if (result == TranscriptLoad::Result::Loaded || result == TranscriptLoad::Result::Damaged) ShowFromStart();
}

// Loads `file`, or a file the user picks when it is empty.
void RequestLoad(std::string file) {
  if (RefusedWhileLoading()) return;
  if (file.empty()) file = AskFileName(g_viewer.window, false, nullptr);
  // The viewer may have closed, or another load begun, while the dialog was open.
  if (file.empty() || !g_viewer.window || RefusedWhileLoading()) return;
  StartLoad(file);
}

void OnCommand(HWND window, int command) {
  switch (command) {
    case IDM_VIEWER_OPEN:
      // An empty name makes RequestLoad ask for a file with the open dialog.
      RequestLoad(std::string());
      break;
    case IDM_VIEWER_COPY:
      SendMessageA(g_viewer.display, WM_COPY, 0, 0);
      break;
    case IDM_VIEWER_CLEAR:
      // Ending the load before clearing keeps later slices from writing into the emptied display.
      StopLoad();
      ClearDisplay(g_viewer.display);
      break;
    case IDM_VIEWER_CLOSE:
      DestroyWindow(window);
      break;
  }
}

HMENU ViewerMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, IDM_VIEWER_OPEN, "&Open...");
  AppendMenuA(file, MF_STRING, IDM_VIEWER_COPY, "&Copy");
  AppendMenuA(file, MF_STRING, IDM_VIEWER_CLEAR, "C&lear");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, IDM_VIEWER_CLOSE, "&Close");
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  return bar;
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      LayOut(window);
      return 0;
    case WM_COMMAND:
      OnCommand(window, LOWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kLoadTimer) ContinueLoad();
      return 0;
    case WM_DESTROY: {
      SavePlacement(window, "Transcript");
      g_viewer = ViewerState{};  // a load under way ends with the window
      // The main window handle is read only when the application record exists.
      HWND main = AppRecordExists() ? static_cast<HWND>(App().mainWindow.load()) : nullptr;
      if (main && !IsWindowVisible(main)) PostMessageA(main, WM_CLOSE, 0, 0);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterViewerClass() {
  WNDCLASSA wc{};
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // The class is registered once; a later open finds it already present.
  if (GetClassInfoA(instance, kViewerClass, &wc)) return true;
  wc.lpfnWndProc = ViewerProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kViewerClass;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

void OpenTranscriptViewer(int showCommand, const std::string& file) {
  // There is only one viewer, so a second open raises the existing window and loads into it.
  if (!g_viewer.window) {
    if (!RegisterViewerClass()) return;
    HWND owner = AppRecordExists() ? static_cast<HWND>(App().mainWindow.load()) : nullptr;
    HWND window = CreateWindowExA(0, kViewerClass, "Transcript", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 640, 420, owner, ViewerMenu(), GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    g_viewer.window = window;
    // The window is useless without its display, so it is destroyed; its WM_DESTROY then resets
    // g_viewer.
    g_viewer.display = CreateDisplay(window, IDC_VIEWER_DISPLAY, WS_EX_CLIENTEDGE, 0xFFFFFF);
    if (!g_viewer.display) {
      DestroyWindow(window);
      return;
    }
    // The stored show state is used only when the caller passes 0.
    int stored = RestorePlacement(window, "Transcript", -1);
    ShowWindow(window, showCommand ? showCommand : stored);
    LayOut(window);
  } else {
    if (IsIconic(g_viewer.window)) ShowWindow(g_viewer.window, SW_RESTORE);
    SetForegroundWindow(g_viewer.window);
  }
  // Runs both after creating the window and after raising it; an empty file brings up the dialog.
  RequestLoad(file);
}

HWND TranscriptViewerWindow() { return g_viewer.window; }

bool TranscriptViewerLoading() { return g_viewer.load != nullptr; }

void SaveTranscriptDialog(HWND owner) {
  TranscriptType type = TranscriptType::Cvt;
  std::string name = AskFileName(owner, true, &type);
  if (name.empty()) return;
  name = WithTranscriptExtension(name, type);
  if (!SaveMainTranscript(owner, name))
    platform::Ask("File open failed\n" + name, "Error", platform::kAskOk | platform::kAskIconError);
}

bool SaveMainTranscript(HWND owner, const std::string& file) {
  // Without an application record, the owner's display is saved instead.
  HWND main = AppRecordExists() ? static_cast<HWND>(App().mainWindow.load()) : owner;
  if (!SaveTranscript(main, file)) return false;
  // Only a successful save is remembered, so the dialog next offers the last file actually
  // written.
  WriteIniString("Options", "Transcript", file.c_str());
  return true;
}

bool CloseTranscriptViewer() {
  HWND viewer = TranscriptViewerWindow();
  if (!viewer) return false;
  // The close is posted rather than sent, so the window goes away after the caller returns; true
  // only means a close was requested.
  PostMessageA(viewer, WM_CLOSE, 0, 0);
  return true;
}
