/*
 * Starts programs either directly with CreateProcessA, optionally waiting until the new process is
 * idle, or through the shell's open verb.
 */
#include <windows.h>

#include <shellapi.h>

#include "platform/process.h"

namespace platform {

namespace {
bool Start(const std::string& program, const std::string& args, unsigned idleWaitMs) {
  // The program is quoted so a path with spaces stays one argument on the command line.
  std::string commandLine = "\"" + program + "\"";
  if (!args.empty()) commandLine += " " + args;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // commandLine.data() supplies a writable buffer, which CreateProcessA needs because it may alter
  // the text.
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &si, &pi))
    return false;
  // Waits up to idleWaitMs for the new process to wait for input; the result of the wait is
  // ignored.
  if (idleWaitMs) WaitForInputIdle(pi.hProcess, idleWaitMs);
  // Both handles are closed at once, so the process runs on unwatched.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}
}  // namespace

bool StartProgram(const std::string& program, const std::string& args) { return Start(program, args, 0); }

bool StartProgramAndWaitIdle(const std::string& program, const std::string& args, unsigned timeoutMs) {
  // A timeout of 0 becomes 1 ms, because 0 would mean no wait at all in Start.
  return Start(program, args, timeoutMs ? timeoutMs : 1);
}

bool ShellOpen(const std::string& target, const std::string& args) {
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", target.c_str(),
                                                        args.empty() ? nullptr : args.c_str(), nullptr,
                                                        SW_SHOWNORMAL));
  // ShellExecuteA returns a value above 32 on success and an error code of 32 or below otherwise.
  return result > 32;
}

}  // namespace platform
