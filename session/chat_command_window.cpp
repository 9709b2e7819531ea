/*
 * Checks that a ChatCommandWindow has every callback set before the chat commands rely on it.
 */
#include "session/chat_command_window.h"

#include <stdexcept>

void RequireCommandWindow(const ChatCommandWindow& w) {
  // Each of the thirteen std::function members is tested, and one empty member is enough to throw.
  if (!w.openIgnoreDialog || !w.openReplaceDialog || !w.openBuddyWindow || !w.openBlender || !w.showUserList || !w.askForRoom ||
      !w.startChat || !w.setPingTimer || !w.setKnockTimer || !w.setPasteTimer || !w.saveTranscript || !w.viewTranscript || !w.closeTranscriptViewer)
    throw std::logic_error("the chat commands need every part of their window");
}
