/*
 * Registers the chat commands together with the window's side of them. CommandWindowOf fills a
 * ChatCommandWindow with callbacks that post menu commands, set timers, open dialogs or open the
 * transcript viewer. RegisterMainChatCommands then hands it, with the program graph, to
 * RegisterChatCommands.
 */
#include "ui/win32/main_chat_commands.h"

#include <string>

#include "core/app_record.h"
#include "session/chat_commands.h"
#include "session/win32/replacement_dialog.h"
#include "ui/commands.h"
#include "ui/main_timers.h"
#include "ui/win32/transcript_viewer.h"

namespace {

// The window's answers to the commands. Dialogs the menu opens too are
// opened through the menu's command, after the line has been routed.
ChatCommandWindow CommandWindowOf(MainWindowState& s) {
  HWND window = s.window;
  auto post = [window](int command) { return [window, command] { PostMessageA(window, WM_COMMAND, command, 0); }; };
  ChatCommandWindow w;
  w.openIgnoreDialog = post(kCmdIgnore);
  w.openBuddyWindow = post(kCmdBuddies);
  w.openBlender = post(kCmdBlender);
  w.askForRoom = post(kCmdJoinRoom);
  // Captures s by reference, so the window state must outlive the command table.
  w.openReplaceDialog = [&s](std::string_view name) {
    const std::shared_ptr<ProgramGraph> graph = s.graph;  // the dialog is modal
    const std::string pattern(name);
    // An empty name passes null, so the dialog opens without a pattern.
    ShowReplacements(s.window, graph->replacements, graph->settings, pattern.empty() ? nullptr : pattern.c_str());
  };
  w.showUserList = [window](bool on) {
    // Posts the toggle only when the current setting differs, so asking for the state already
    // shown does nothing.
    if ((App().options.ShowUserList != 0) != on) PostMessageA(window, WM_COMMAND, kCmdShowUserList, 0);
  };
  w.startChat = [&s] { StartChatConnection(s); };
  auto timer = [window](unsigned id) {
    return [window, id](unsigned periodMs) {
      // Each call restarts the timer, and a period of 0 only stops it.
      KillTimer(window, id);
      if (periodMs) SetTimer(window, id, periodMs, nullptr);
    };
  };
  w.setPingTimer = timer(kTimerPing);
  w.setKnockTimer = timer(kTimerKnock);
  w.setPasteTimer = timer(kTimerPaste);
  w.saveTranscript = [window](const std::string& file) {
    // A named file is saved at once and its result returned. With no name, the menu's save command
    // is posted and true is reported.
    if (!file.empty()) return SaveMainTranscript(window, file);
    PostMessageA(window, WM_COMMAND, kCmdTranscriptSave, 0);
    return true;
  };
  w.viewTranscript = [window](const std::string& file) {
    if (file.empty())
      PostMessageA(window, WM_COMMAND, kCmdTranscriptOpen, 0);
    else
      OpenTranscriptViewer(0, file);
  };
  w.closeTranscriptViewer = [] { return CloseTranscriptViewer(); };
  return w;
}

}  // namespace

void RegisterMainChatCommands(CommandTable& table, MainWindowState& s) {
  RegisterChatCommands(table, *s.graph, CommandWindowOf(s));
}
