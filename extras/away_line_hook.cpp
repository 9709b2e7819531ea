/*
 * Tracks 'way' mode for the typed line and decides how outgoing chat text resets the away status;
 * the registered commands turn "/away" and "/way" into status changes and system lines.
 */
#include "extras/away_line_hook.h"

#include <utility>

#include "extras/away_command.h"

void AwayLineHook::SetWayMode(bool on) {
  // exchange returns the previous value, so only a switch from on to off marks the return;
  // switching off while already off marks nothing.
  if (wayMode_.exchange(on) && !on) backAfterWayMode_ = true;
}

void AwayLineHook::ChatTextGoingOut() {
  // Clearing the mark as it is read means only the first chat text after 'way' mode forces the
  // send.
  if (backAfterWayMode_.exchange(false))
    status_.Set(kAwayAvailable, AwaySend::Always);
  else
    status_.ChatTextGoingOut();
}

void RegisterAwayCommands(CommandTable& table, AwayStatus& status, AwayLineHook& hook,
                          std::function<bool()> anonymous, std::function<void(std::string_view)> systemLine) {
  table.Register("away", [&status, anonymous = std::move(anonymous), systemLine](const CommandCall& call) {
    const AwayCommandVerdict verdict = AwayCommandFor(call.on, call.argument, anonymous());
    if (!verdict.refusal.empty()) {
      systemLine(verdict.refusal);
      return false;
    }
    if (verdict.status) status.Set(*verdict.status, AwaySend::Always);
    return true;
  });
  table.Register("way", [&hook, systemLine](const CommandCall& call) {
    hook.SetWayMode(call.on);
    systemLine(call.on ? kWayModeOnText : kWayModeOffText);
    return true;
  });
}
