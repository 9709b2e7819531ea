#pragma once
// The body of the main program, from the command line to the exit code. The
// platform parts (subsystems, splash, main window) come in as hooks, so the
// whole sequence runs in native tests with stand-ins.
#include <functional>
#include <string>
#include <string_view>

struct ProgramHooks {
  // Starts the subsystems in their fixed order; `args` is the argument text
  // (for the -r option). False when start-up failed.
  std::function<bool(std::string_view args)> startSubsystems;
  std::function<void()> stopSubsystems;
  // Shows the splash windows while start-up proceeds.
  std::function<void()> startSplash;
  // Creates the main window (opening `transcript` in the viewer when it is not
  // empty) and runs the message loop until it ends. False when the window
  // could not be created.
  std::function<bool(const std::string& transcript)> runMainWindow;
};

// Runs the program with the argument text after the program name. Returns the
// process exit code (always 0).
int RunProgram(std::string_view args, const ProgramHooks& hooks);

// The start-up arguments RunProgram runs with (after any "-updated"), so
// that a second copy can be started alike; "" before it runs.
std::string ProgramArguments();

// The built-in subsystem that every start-up chain begins with.
bool StartAppRecord(bool start);
