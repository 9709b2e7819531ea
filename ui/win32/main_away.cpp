/*
 * Connects the main window to the portable away status. A MainAway bundle, owned through
 * MainWindowState, holds the status, its hook, the custom message history, the two applied timers
 * and subscriptions to the client's session moments and room entries. CreateMainAway builds the
 * bundle and installs the Away menu. When the status changes it posts kMsgAwayChanged, and the
 * window then starts or stops its Win32 timers to match the status's plan. WM_TIMER and WM_SIZE
 * are passed to the status as ticks and as minimize or restore events.
 */
#include "ui/win32/main_away.h"

#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/ini_recent_entries.h"
#include "extras/away_line_hook.h"
#include "extras/custom_away.h"
#include "extras/win32/custom_away_dialog.h"
#include "ui/commands.h"
#include "ui/main_timers.h"
#include "ui/win32/main_window_state.h"
#include "ui/window_away.h"

namespace {
// The window's anonymous mode, as the away status and its commands ask it.
std::function<bool()> AnonymousModeOf(MainWindowState& s) {
  // Captures the modes by reference, so each call reads the live flag, and the lambda must not
  // outlive the program graph.
  return [&modes = s.graph->modes] { return modes.anonymous.load(); };
}
}  // namespace

// Member order matters: members are built in declaration order, so surroundings exists before
// status, and status before hook, which are each constructed from the one before.
struct MainAway {
  explicit MainAway(MainWindowState& s)
      : surroundings(s.window, s.graph->Macros(), AnonymousModeOf(s),
                     kMsgAwayChanged),
        status(surroundings, App().options.AwayMin != 0),
        hook(status),
        history(MainIni(), kCustomAwayHistory) {}

  WindowAwaySurroundings surroundings;
  AwayStatus status;
  AwayLineHook hook;
  ProgramAwayMessage message;
  IniRecentEntries history;
  AppliedTimer autoAwayTimer;
  AppliedTimer resendTimer;
  Publisher<SessionEvent>::Subscription moments;
  Publisher<const RoomEntryEvent&>::Subscription roomEntries;
};

namespace {

constexpr char kAwayHistoryNotSaved[] = "*** The away message could not be added to the list of recent ones.";

void ChooseCustomMessage(MainWindowState& s) {
  MainAway& away = *s.away;
  const auto chosen = RunCustomAwayDialog(s.window, CustomAwayChoicesOf(away.message, away.history));
  // Cancel yields no choice and does nothing. If the chosen message cannot be added to the
  // history, an error line is printed.
  if (chosen && !ChooseCustomAwayMessage(*chosen, away.message, away.history, away.status))
    ChatPrint(s.window, LineStyle::Error, std::string(kAwayHistoryNotSaved) + "\r\n");
}

void InstallAwayMenu(MainWindowState& s) {
  AwayStatus& status = s.away->status;
  // One command for each away status id, starting at kCmdAway0. The automatic status gets no
  // action but still shows checked while it is active.
  for (int n = kAwayAvailable; n < kAwayStatusCount; ++n) {
    std::function<void()> run;
    if (n == kAwayCustomMessage)
      run = [&s] { ChooseCustomMessage(s); };
    else if (n != kAwayAutomatic)  // only the program sets the automatic away: its entry stays greyed
      run = [&status, n] { status.Set(n, AwaySend::Always); };
    s.commands.Set(kCmdAway0 + n, std::move(run), [&status, n] { return status.Status() == n; });
  }
  s.commands.Set(kCmdAwayMinimized, [&status] { status.ToggleAwayWhenMinimized(true); },
                 [&status] { return status.AwayWhenMinimized(); });
}

void Follow(HWND window, UINT timer, AppliedTimer& applied, const AwayTimerRun& wanted) {
  // AppliedTimer compares the wanted run with the one last applied and says whether to start, stop
  // or keep the Win32 timer.
  switch (applied.Follow(wanted)) {
    case TimerStep::Start: SetTimer(window, timer, wanted.periodMs, nullptr); break;
    case TimerStep::Stop: KillTimer(window, timer); break;
    case TimerStep::Keep: break;
  }
}

void FollowTimers(MainWindowState& s) {
  MainAway& away = *s.away;
  away.surroundings.ChangeTaken();
  // The close stops every timer; a change after it starts none again.
  const AwayTimerPlan plan = App().closing ? AwayTimerPlan{} : away.status.Timers();
  Follow(s.window, kTimerAutoAway, away.autoAwayTimer, plan.autoAway);
  Follow(s.window, kTimerResendAway, away.resendTimer, plan.resend);
}

}  // namespace

void CreateMainAway(MainWindowState& s) {
  s.away = new MainAway(s);
  AwayStatus& status = s.away->status;
  InstallAwayMenu(s);
  s.away->moments = s.graph->client.moments().Subscribe([&status](SessionEvent moment) {
    if (moment == SessionEvent::ReceiveStarting) status.ConnectionStarted();
    if (moment == SessionEvent::Ended) status.ConnectionEnded();
  });
  s.away->roomEntries = s.graph->client.roomEntries().Subscribe([&status](const RoomEntryEvent&) { status.RoomEntered(); });
  status.StartUp();
}

void DestroyMainAway(MainWindowState& s) {
  delete s.away;
  s.away = nullptr;
}

AwayHook& MainAwayHook(MainWindowState& s) { return s.away->hook; }

void RegisterMainAwayCommands(MainWindowState& s, CommandTable& table) {
  HWND window = s.window;
  RegisterAwayCommands(
      table, s.away->status, s.away->hook, AnonymousModeOf(s), [window](std::string_view text) { ChatPrint(window, LineStyle::Error, std::string(text) + "\r\n"); });
}

bool OnMainAwayMessage(MainWindowState& s, UINT message, WPARAM wParam, LPARAM) {
  // Messages that arrive before CreateMainAway or after DestroyMainAway are left to the window.
  if (!s.away) return false;
  switch (message) {
    case kMsgAwayChanged:
      FollowTimers(s);
      return true;
    case WM_TIMER:
      if (wParam == kTimerAutoAway) s.away->status.AutoAwayTick();
      if (wParam == kTimerResendAway) s.away->status.ResendTick();
      // Other timer ids are not claimed, so the window's other timers still reach their handlers.
      return wParam == kTimerAutoAway || wParam == kTimerResendAway;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) s.away->status.Minimized();
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) s.away->status.Restored();
      // WM_SIZE is never claimed, so the window still lays itself out.
      return false;
  }
  return false;
}
