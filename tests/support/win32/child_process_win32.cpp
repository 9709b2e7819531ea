/*
 * Starts a program with quoted arguments through CreateProcessA, keeps only its process handle,
 * and kills it and waits for it to end when the object is destroyed.
 */
#include <windows.h>

#include "tests/support/child_process.h"

struct ChildProcess::Handle {
  HANDLE process = nullptr;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) : handle_(new Handle) {
  std::string line = "\"" + program + "\"";
  // Each argument is wrapped in double quotes, so arguments with spaces arrive whole. Quotes
  // inside an argument are not escaped.
  for (const std::string& arg : args) line += " \"" + arg + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // The command line goes in through line.data(), because CreateProcessA needs a writable buffer.
  // If creation fails, the handle stays null and Started() is false.
  if (CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    // The thread handle is never used, so it is closed at once. Only the process handle is kept.
    CloseHandle(info.hThread);
    handle_->process = info.hProcess;
  }
}

ChildProcess::~ChildProcess() {
  Kill();
  delete handle_;
}

bool ChildProcess::Started() const { return handle_->process != nullptr; }

void ChildProcess::Kill() {
  if (!handle_->process) return;
  TerminateProcess(handle_->process, 9);
  // Waits until the process has really ended before closing the handle. After Kill returns, the
  // child is gone.
  WaitForSingleObject(handle_->process, INFINITE);
  CloseHandle(handle_->process);
  handle_->process = nullptr;
}
