#pragma once
// Updates that were downloaded earlier and wait beside the program: a new
// program file (Corvelle.new) and a new smiley font (CORVELLE.NEWTTF).
#include <string>
#include <string_view>

// Deletes a file, retrying up to 20 times 250 ms apart while it is still there
// (a program that was just running may hold it a moment longer). True when the
// file is gone.
bool DeleteWithRetries(const std::string& path);

enum class SwapResult {
  Continue,  // go on starting this program
  ExitNow,   // another copy was started (or the user declined); end this process
};

// The self-update swap for the program file `program` started with `args`:
// - Corvelle.exe with a Corvelle.new beside it offers to start the new one
//   (after "-updated", the leftover .new is removed instead);
// - Corvelle.new copies itself over Corvelle.exe and starts that with
//   "-updated" and the same arguments.
SwapResult RunSelfUpdateSwap(const std::string& program, std::string_view args);

// Offers to activate CORVELLE.NEWTTF (in the current folder) over CORVELLE.TTF,
// and to remove it when it cannot be activated.
void RunSmileyFontUpdate();

// The questions and notices of the updates, for tests and the updater.
inline constexpr const char kActivateQuestion[] =
    "An updated version is now ready to be activated on your system.\n"
    "If you have any other sessions open, please close them before activating.\n\n"
    "Is it OK to activate now?";
inline constexpr const char kUpdateTitle[] = "Corvelle Update";
