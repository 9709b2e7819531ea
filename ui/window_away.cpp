/*
 * Connects the away-status logic to one chat window and to the program's settings.
 * WindowAwaySurroundings reads the away minutes and message from the application record and sends
 * away requests on the window's connection to the current room. It posts the change message
 * through a guard that lets only one wait at a time, and ChangeTaken rearms that guard.
 * ProgramAwayMessage reads and stores [Options] AwayMsg.
 */
#include "ui/window_away.h"

#include <utility>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"

WindowAwaySurroundings::WindowAwaySurroundings(platform::Window window, MacroExpander expandMacros,
                                               std::function<bool()> anonymous, unsigned changedMessage)
    : window_(window),
      expandMacros_(std::move(expandMacros)),
      anonymous_(std::move(anonymous)),
      changedMessage_(changedMessage) {}

bool WindowAwaySurroundings::Anonymous() { return anonymous_(); }

AwayMinutes WindowAwaySurroundings::Minutes() { return {App().options.AutoAway, App().options.ResendAway}; }

std::string WindowAwaySurroundings::AwayMessage() { return App().awayMsg.str(); }

bool WindowAwaySurroundings::ExpandMacros(std::string& text, size_t capacity) {
  return expandMacros_(text, capacity);
}

bool WindowAwaySurroundings::SendAway(std::string_view code, std::string_view text) {
  int sent = 0;
  OnWindowConnection(window_, [&](ChatConnection& connection) { sent = ::SendAway(connection, CurrentRoom(), code, text); });
  // sent stays 0 when the callback does not run, so a window without a connection reports false.
  return sent > 0;
}

void WindowAwaySurroundings::Changed() { changed_.Post(window_, changedMessage_); }

void WindowAwaySurroundings::StoreAwayWhenMinimized(bool on) {
  App().options.AwayMin = on ? 1 : 0;
  WriteIniInt("Options", "AwayMin", on ? 1 : 0);
}

std::string ProgramAwayMessage::AwayMessage() { return App().awayMsg.str(); }

void ProgramAwayMessage::StoreAwayMessage(std::string_view text) {
  App().awayMsg = text;
  // The settings receive the value read back from the record after the assignment.
  WriteIniString("Options", "AwayMsg", App().awayMsg.str().c_str());
}
