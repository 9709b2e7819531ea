#pragma once
// A test with the program's real main window: the private heap, a settings
// file of its own, the Windows subsystems started as at program start, and
// the window created from its resources. Messages are pumped through the
// same path as the program's message loop. No notice of the network or
// protocol layer may be lost while the test runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/program.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"

// A key message for `target` as the message loop would take it off the queue.
MSG KeyMessage(HWND target, UINT message, WPARAM key, LPARAM flags = 0);

// Holds the Ctrl or Alt key in this thread's keyboard state while alive.
class HeldKey {
 public:
  explicit HeldKey(int key) : key_(key) { Set(0x80); }
  ~HeldKey() { Set(0); }

 private:
  void Set(BYTE state);
  int key_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window over a settings file with `options` in [Options]
  // (closing the one before, if any).
  void Open(const std::string& options = "");
  // The same, but a window that is not made is only reported as false;
  // `beforeCreate` runs just before the window is made.
  bool TryOpen(const std::string& options, const std::function<void()>& beforeCreate = {});
  // Closes the window through its close sequence and waits (at most
  // `timeoutMs`) until it is gone; returns the milliseconds it took.
  DWORD CloseAndWait(DWORD timeoutMs = 20000);

  // Handles messages for `ms` milliseconds.
  void Pump(DWORD ms);
  // Handles messages until `done` holds or `timeoutMs` passes.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
  // Runs one message through the loop's path (accelerators first).
  bool Feed(MSG msg);

  // Types `text` into the input line and presses Enter there.
  void Type(const std::string& text);

  HWND Item(int id) const { return GetDlgItem(window_, id); }
  // A control's rectangle in the main window's client coordinates.
  RECT ClientRectOf(HWND control) const;
  // The text of the chat display.
  std::string DisplayText() const;
  // Pumps until the chat display shows `text` (lines reach the display in
  // batches between repaints); false after `timeoutMs`.
  bool DisplayShows(const std::string& text, DWORD timeoutMs = 3000);
  std::string IniText() const { return dir_.Read("GUI.INI"); }

  TempDir dir_;
  ScriptedAnswers answers_;
  HWND window_ = nullptr;
  HACCEL accelerators_ = nullptr;

 private:
  // Closes the window and stops what Open started.
  void Shutdown();
  ProgramHooks hooks_;
  uint64_t lostAtStart_ = 0;
  bool started_ = false;
};
