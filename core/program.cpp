/*
 * Runs the program from start to exit in a fixed order. The current folder becomes the program's
 * folder, pending updates are applied, the arguments are kept and the settings file is chosen.
 * Then, through the hooks, the subsystems start, the main window runs and the subsystems stop. The
 * exit choices are read from the application record before the subsystems stop, since stopping
 * them ends the record; restart, privacy erase and the logout page offer all follow from those
 * choices.
 */
#include "core/program.h"

#include "core/app_record.h"
#include "core/calibration.h"
#include "core/command_line.h"
#include "core/pending_updates.h"
#include "core/privacy_erase.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "platform/ask.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/threads.h"

namespace {

// What the exit steps need from the record, taken before it is destroyed.
struct ExitChoices {
  bool restart = false;
  bool erase = false;
  int32_t advert = 0;  // bit 0 the user's option, bit 1 a chat login succeeded
};

ExitChoices TakeExitChoices() {
  ExitChoices choices;
  // With no record, every choice stays off.
  if (AppRecordExists()) {
    choices.restart = App().restartRequested;
    choices.erase = App().eraseAtExit;
    choices.advert = App().options.YahooAdvert;
  }
  return choices;
}

// Set once before the main window exists; read on the window's thread.
std::string g_programArguments;

// Returns the part before the last slash or backslash; a bare file name gives "", and the current
// folder is then left as it is.
std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

std::string ProgramArguments() { return g_programArguments; }

bool StartAppRecord(bool start) {
  if (start) return CreateAppRecord();
  DestroyAppRecord();
  return true;
}

int RunProgram(std::string_view commandArgs, const ProgramHooks& hooks) {
  const std::string program = platform::ProgramFilePath();
  std::string folder = FolderOf(program);
  // Set first, so the update and font files, named without a folder, are looked up beside the
  // program.
  if (!folder.empty()) platform::SetCurrentDir(folder);

  std::string_view args = SkipBlanks(commandArgs);
  if (RunSelfUpdateSwap(program, args) == SwapResult::ExitNow) return 0;
  // After a completed update the "-updated" word is removed, so the kept arguments, and any
  // restart, run without it.
  if (std::string_view rest; StartsWithUpdated(args, &rest)) {
    args = rest;
    platform::Ask("Corvelle update has completed successfully", kUpdateTitle, platform::kAskOk | platform::kAskIconInfo);
  }
  const std::string keptArgs(args);
  g_programArguments = keptArgs;

  auto ini = FindIniOption(keptArgs);
  SetIniPath(true, ini ? ini->value.c_str() : nullptr);
  RunSmileyFontUpdate();

  bool windowCreated = false;
  if (hooks.startSubsystems(keptArgs)) {
    std::string transcript = TranscriptArgument(keptArgs);
    CalibrateTicks();
    if (hooks.startSplash) hooks.startSplash();
    windowCreated = hooks.runMainWindow(transcript);
    ExitChoices choices = TakeExitChoices();
    hooks.stopSubsystems();

    // A restart happens only after a window actually ran, and it uses the same arguments.
    if (windowCreated && choices.restart) platform::StartProgram(program, keptArgs);
    RunPrivacyErase(choices.erase);
    // An advert value of 3 needs both bits: the user's option and a successful login.
    if (windowCreated && choices.advert == 3 && !choices.restart &&
        platform::Ask("View Yahoo Advertisement?\n", "Support Yahoo", platform::kAskYesNo | platform::kAskIconQuestion) ==
            platform::Answer::Yes) {
      platform::ShellOpen(service::kLogoutPage);
      platform::SleepMs(100);
    }
  }
  SetIniPath(false, nullptr);
  // Also reached when the subsystems failed to start, since windowCreated is then still false.
  if (!windowCreated)
    platform::Ask("Load Failed. Close some programs and try again.", "Corvelle",
                  platform::kAskOk | platform::kAskIconError | platform::kAskSystemModal);
  return 0;
}
