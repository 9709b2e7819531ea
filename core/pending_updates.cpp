/*
 * Applies updates left beside the program at start-up, asking the user at each step.
 * RunSelfUpdateSwap decides by the running file's extension. The regular program offers to start a
 * waiting new copy. A running new copy copies itself over the regular file and starts it with
 * "-updated"; the regular program then removes the leftover new file. RunSmileyFontUpdate copies a
 * waiting font file over the current one, and every removal goes through DeleteWithRetries.
 */
#include "core/pending_updates.h"

#include "core/command_line.h"
#include "platform/ask.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/threads.h"

namespace {

using platform::Answer;
using platform::Ask;

// Folds only ASCII letters, so "PROGRAM.EXE" ends with ".exe" and other bytes must match exactly.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = text[text.size() - tail.size() + i], b = tail[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Replaces the last four bytes; callers pass only paths already checked to end in a four-byte
// extension.
std::string WithExtension(const std::string& path, const char* extension) {
  return path.substr(0, path.size() - 4) + extension;
}

bool Yes(const char* text, const char* title) {
  return Ask(text, title, platform::kAskYesNo | platform::kAskIconQuestion) == Answer::Yes;
}

void OfferToDelete(const std::string& path, const char* question, const char* title) {
  if (platform::FileExists(path) && Yes(question, title)) DeleteWithRetries(path);
}

SwapResult OfferNewProgram(const std::string& program, std::string_view args) {
  std::string update = WithExtension(program, ".new");
  if (!platform::FileExists(update)) return SwapResult::Continue;
  // Started by the new copy after it installed itself: the wait gives that copy time to exit
  // before its file is removed.
  if (StartsWithUpdated(args)) {
    platform::SleepMs(1000);
    DeleteWithRetries(update);
    return SwapResult::Continue;
  }
  if (Yes(kActivateQuestion, kUpdateTitle)) {
    if (platform::StartProgram(update, std::string(args))) return SwapResult::ExitNow;
    // The new copy could not be started, so it is removed; OfferToDelete below then asks only if
    // that removal failed.
    DeleteWithRetries(update);
    Ask("Please reload the latest update\nor visit the Corvelle Homepage.", "Corvelle Update Failed",
        platform::kAskOk | platform::kAskIconError);
  }
  OfferToDelete(update, "Do you want to permanently remove the update from your system?", "Corvelle Update Delete");
  return SwapResult::Continue;
}

SwapResult InstallThisUpdate(const std::string& program, std::string_view args) {
  std::string target = WithExtension(program, ".exe");
  // Gives the regular program, which started this copy and then exits, time to release its file.
  platform::SleepMs(500);
  // Each failed copy asks again; a No ends this process without starting anything.
  while (!platform::CopyFileOver(program, target)) {
    if (!Yes(kActivateQuestion, kUpdateTitle)) return SwapResult::ExitNow;
  }
  platform::StartProgramAndWaitIdle(target, "-updated " + std::string(args), 5000);
  return SwapResult::ExitNow;
}

}  // namespace

// Success is judged only by the file being absent, so a file that was already missing counts as
// deleted.
bool DeleteWithRetries(const std::string& path) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (platform::RemoveFile(path) && !platform::FileExists(path)) return true;
    if (!platform::FileExists(path)) return true;
    platform::SleepMs(250);
  }
  return !platform::FileExists(path);
}

SwapResult RunSelfUpdateSwap(const std::string& program, std::string_view args) {
  if (EndsWithNoCase(program, ".exe")) return OfferNewProgram(program, args);
  if (EndsWithNoCase(program, ".new")) return InstallThisUpdate(program, args);
  return SwapResult::Continue;
}

void RunSmileyFontUpdate() {
  const std::string fresh = "CORVELLE.NEWTTF";
  if (!platform::FileExists(fresh)) return;
  // The question repeats after each failed copy until the user declines.
  while (Yes("The new smiley font is now ready to be activated on your system\nIs it OK to activate now?",
             "Smiley Font CORVELLE.TTF")) {
    if (platform::CopyFileOver(fresh, "CORVELLE.TTF")) {
      DeleteWithRetries(fresh);
      break;
    }
    Ask("Copy failed", "Smiley Font CORVELLE.TTF", platform::kAskOk | platform::kAskIconError);
  }
  // Asked only while the new font file is still there: either the user declined, or it was not
  // removed after the copy.
  OfferToDelete(fresh,
                "Sometimes it is not possible to update the smiley font\nuntil AFTER the system is restarted.\n\n"
                "Do you want to permanently remove the new smiley font from your system?",
                "CORVELLE.TTF Update Delete");
}
