// The entry point of Corvelle.exe: the private heap around the program body.
#include <windows.h>

#include "core/app_record.h"
#include "core/command_line.h"
#include "core/heap.h"
#include "core/program.h"
#include "ui/win32/program_hooks.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!HeapStartup()) {
    MessageBoxA(nullptr, "Load Failed. Close some programs and try again.", "Corvelle",
                MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    ExitProcess(0);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  int showState = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
  RunProgram(SkipProgramName(GetCommandLineA()), WindowsProgramHooks(showState));
  // A record still there was left for workers that outlived the close; the
  // heap it lives on stays with it until the process ends.
  if (!AppRecordExists()) HeapShutdown();
  ExitProcess(0);
}
