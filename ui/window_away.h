#pragma once
// The away status of a chat window: its requests go out on the window's own
// chat connection to the current room; its settings are the application
// record's [Options] AutoAway, ResendAway, AwayMsg and AwayMin; a change is
// told to the window with one waiting message at a time.
#include <functional>
#include <string>
#include <string_view>

#include "extras/away_status.h"
#include "extras/custom_away.h"
#include "platform/post.h"
#include "session/outgoing_line.h"

class WindowAwaySurroundings final : public AwaySurroundings {
 public:
  // `expandMacros`: the window's expander (its replacements and live
  // variables, user entries on); `anonymous`: the window's anonymous mode;
  // `changedMessage`: posted to the window when the status changed (the
  // window calls ChangeTaken before it reads the status).
  WindowAwaySurroundings(platform::Window window, MacroExpander expandMacros, std::function<bool()> anonymous,
                         unsigned changedMessage);

  bool Anonymous() override;
  AwayMinutes Minutes() override;
  // [Options] AwayMsg.
  std::string AwayMessage() override;
  bool ExpandMacros(std::string& text, size_t capacity) override;
  // SendAway on the window's connection, to the current room.
  bool SendAway(std::string_view code, std::string_view text) override;
  void Changed() override;
  // Sets [Options] AwayMin in the record and writes it.
  void StoreAwayWhenMinimized(bool on) override;

  void ChangeTaken() { changed_.Taken(); }

 private:
  platform::Window window_;
  MacroExpander expandMacros_;
  std::function<bool()> anonymous_;
  unsigned changedMessage_;
  platform::OneWaitingMessage changed_;
};

// [Options] AwayMsg of the application record, written to the settings when stored.
class ProgramAwayMessage final : public AwayMessageStore {
 public:
  std::string AwayMessage() override;
  void StoreAwayMessage(std::string_view text) override;
};
