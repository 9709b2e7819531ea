#pragma once
// The away status on the typed line's route: 'way' mode (every line goes out
// as an away message), chat text that makes the user available again before
// it is sent, and the commands "/away [n]" and "/way".
#include <atomic>
#include <functional>
#include <string_view>

#include "extras/away_status.h"
#include "session/command_table.h"
#include "session/send_line.h"

inline constexpr char kWayModeOnText[] =
    "You are now in 'way' mode, all your text will be sent as an away message. Use /noway to return to normal";
inline constexpr char kWayModeOffText[] = "'way' Mode is now off.";

class AwayLineHook final : public AwayHook {
 public:
  explicit AwayLineHook(AwayStatus& status) : status_(status) {}
  bool WayMode() override { return wayMode_; }
  // Leaving 'way' mode: its lines went out as away messages, which the server
  // shows until the user is available again, so the next chat text sends the
  // status 0 even when it stayed 0 here.
  void SetWayMode(bool on);
  // The status becomes 0, sent when it was another or after 'way' mode
  // (before the text goes).
  void ChatTextGoingOut() override;

 private:
  AwayStatus& status_;
  std::atomic<bool> wayMode_{false};
  std::atomic<bool> backAfterWayMode_{false};
};

// Gives `table` the away commands: "away" sets the status as AwayCommandFor
// says (sent also when it stays the same; nothing in anonymous mode, which
// `anonymous` tells; a refused argument is shown through `systemLine` and
// keeps the line); "way" switches 'way' mode on ("/noway" off) and says so
// through `systemLine`.
void RegisterAwayCommands(CommandTable& table, AwayStatus& status, AwayLineHook& hook,
                          std::function<bool()> anonymous, std::function<void(std::string_view)> systemLine);
