// The Windows side of start-up and shutdown: the display library, the
// registered messages, the smiley font, the socket library and the chain of
// initialisers, then the main window.
#include <windows.h>

#include <memory>

#include "core/app_record.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/subsystems.h"
#include "ui/win32/program_hooks.h"
#include "net/socket_library.h"
#include "platform/ask.h"
#include "ui/win32/display_library_win32.h"
#include "ui/win32/main_window.h"
#include "ui/win32/manager_window.h"
#include "ui/win32/record_handles.h"
#include "ui/win32/smiley_font.h"
#include "ui/win32/splash.h"

namespace {

// The chain of initialisers and the two registered message numbers, kept from start so
// StopWindowsSubsystems can stop the same chain.
struct StartupState {
  std::unique_ptr<SubsystemChain> chain;
  UINT corvelleMessage = 0;
  UINT wheelMessage = 0;
};
StartupState g_startup;

// Corvelle:class and CorvelleDlg:class both use this and reserve DLGWINDOWEXTRA bytes, so their
// windows get the standard dialog handling.
LRESULT CALLBACK DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ChildClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registers (or on stop unregisters) one window class; a failure is reported
// with the class name.
bool RegisterOneClass(bool start, const char* name, WNDPROC proc, int windowExtra) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Stopping only unregisters and reports success, so the stop path through the chain never fails
  // here.
  if (!start) {
    UnregisterClassA(name, instance);
    return true;
  }
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = windowExtra;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  if (RegisterClassA(&wc)) return true;
  platform::Ask(std::string("Failed to register Classname ") + name, "Corvelle", platform::kAskOk | platform::kAskIconError);
  return false;
}

// The record with its shared brushes, bitmaps and cursors. When workers
// outlived the main window's close the record stays: they may still read it,
// and the process ends soon after.
bool AppRecordWithHandles(bool start) {
  if (!start) {
    // Returning early leaves the brushes, bitmaps, cursors and record in place for workers still
    // running.
    if (WorkersOutlivedClose()) return true;
    if (AppRecordExists()) {
      ReleaseRecordHandles();
      // Each brush is set back to null after deletion, so the partial undo after a failed start
      // deletes only the brushes that were made.
      for (void*& brush : App().brushes) {
        if (brush) DeleteObject(static_cast<HBRUSH>(brush));
        brush = nullptr;
      }
    }
    return StartAppRecord(false);
  }
  if (!StartAppRecord(true)) return false;
  // One brush per colour in AppRecord::kBrushColours, by index; the first that cannot be made
  // undoes everything through the stop path, including brushes already made.
  for (size_t i = 0; i < App().brushes.size(); ++i) {
    App().brushes[i] = CreateSolidBrush(AppRecord::kBrushColours[i]);
    if (!App().brushes[i]) {
      AppRecordWithHandles(false);
      return false;
    }
  }
  // Bitmaps and cursors come last: their loader releases what it loaded on failure, and the stop
  // path then frees the brushes and the record.
  if (!LoadRecordHandles(ProgramResources())) {
    AppRecordWithHandles(false);
    return false;
  }
  return true;
}

bool MainWindowClasses(bool start) {
  // The && stops at the first class that fails to register, so later classes stay unregistered; on
  // stop each call returns true, so all three are unregistered.
  return RegisterOneClass(start, "Corvelle:class", DialogClassProc, DLGWINDOWEXTRA) &&
         RegisterOneClass(start, "CorvelleDlg:class", DialogClassProc, DLGWINDOWEXTRA) &&
         RegisterOneClass(start, kManagerClass, ManagerWindowProc, kManagerWindowExtra);
}

// [Sound] Interrupt and Muted are read here so the first chat event plays right.
bool SoundSettings(bool start) {
  if (start) {
    // The record's current values are the fallbacks when the file has no such key.
    App().soundInterrupt = ReadIniInt("Sound", "Interrupt", App().soundInterrupt);
    App().soundMuted = ReadIniInt("Sound", "Muted", App().soundMuted);
  }
  return true;
}

// Each entry is a name and a function taking true to start and false to stop, handed to the chain
// in this order.
std::vector<Initialiser> WindowsInitialisers() {
  return {
      {"application record", AppRecordWithHandles},
      {"main window classes", MainWindowClasses},
      {"marquee", [](bool s) { return RegisterOneClass(s, "CorvelleMarquee:class", ChildClassProc, 0); }},
      {"child windows", [](bool s) { return RegisterOneClass(s, "CorvelleChild:class", ChildClassProc, 0); }},
      {"help window", [](bool s) { return RegisterOneClass(s, "Corvellehelp:class", ChildClassProc, 0); }},
      {"sound settings", SoundSettings},
      {"tool bar", [](bool s) { return RegisterOneClass(s, "CrvBar:class", ChildClassProc, 0); }},
  };
}

bool StartWindowsSubsystems(std::string_view args) {
  LoadDisplayLibrary(args);
  // RegisterWindowMessageA gives the same number to every process that registers the same string,
  // so other programs can send these messages.
  g_startup.corvelleMessage = RegisterWindowMessageA("WM_Corvelle");
  g_startup.wheelMessage = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  AddSmileyFont();
  // A socket library failure is only reported; start-up goes on and its result depends on the
  // chain alone.
  if (!StartSockets(true)) platform::Ask("WSAStartup() failed", "Corvelle");
  g_startup.chain = std::make_unique<SubsystemChain>(WindowsInitialisers());
  return g_startup.chain->Start();
}

void StopWindowsSubsystems() {
  // Waits for the splash before stopping anything, then tears down in the reverse of
  // StartWindowsSubsystems' order.
  WaitForSplash();
  if (g_startup.chain) g_startup.chain->Stop();
  g_startup.chain.reset();
  StartSockets(false);
  RemoveSmileyFont();
  UnloadDisplayLibrary();
}

}  // namespace

ProgramHooks WindowsProgramHooks(int showState) {
  ProgramHooks hooks;
  hooks.startSubsystems = StartWindowsSubsystems;
  hooks.stopSubsystems = StopWindowsSubsystems;
  hooks.startSplash = StartSplash;
  // showState is captured by value, so the hook still carries it when the portable start-up runs
  // the main window.
  hooks.runMainWindow = [showState](const std::string& transcript) { return RunMainWindow(showState, transcript); };
  return hooks;
}
