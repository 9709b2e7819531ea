// The main window's side of the ignore lists and the spam filter (the
// graph's filters): their notices, their dialogs and the noise buttons.
#include <windows.h>

#include <memory>
#include <string>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/status_line.h"
#include "core/text_format.h"
#include "session/win32/group_ignore_dialog.h"
#include "session/win32/ignore_dialog.h"
#include "session/win32/spam_dialog.h"
#include "session/win32/user_list_control.h"
#include "session/win32/why_window.h"
#include "ui/event_macro_line.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"

void OnFilterNotices(MainWindowState& s) {
  ProgramGraph& graph = *s.graph;
  FilterNoticeQueue::Pending pending = graph.filterNotices.TakePending();
  if (pending.ignoreCount)
    SetDlgItemTextA(s.window, IDC_IGNORE, FormatString("Ignore (%d)", static_cast<int>(*pending.ignoreCount)).c_str());
  for (const FilterNoticeQueue::IgnoreMacroRequest& request : pending.macros)
    graph.macroSources.SendIgnoreMacro(request, graph.modes.anonymous.load(), graph.replacements,
                                       [&s](const std::string& line, bool command) { InterpretEventMacroLine(s.window, line, command); });
}

// The modal dialogs below hold the graph while they run: the window may be
// closed (from the tray) while one is open, and the dialog still saves into
// its parts when it ends. Nothing of the window's state is touched after one
// returns.
void OpenIgnoreDialog(MainWindowState& s) {
  const std::string selected = s.userList ? SelectedUserName(s.userList) : std::string();
  const std::shared_ptr<ProgramGraph> graph = s.graph;
  const int days = RunIgnoreDialog(s.window, graph->filters, selected, App().options.ExpireIgnore);
  App().options.ExpireIgnore = days;
}

void OpenSpamDialog(MainWindowState& s) {
  const std::shared_ptr<ProgramGraph> graph = s.graph;
  RunSpamDialog(s.window, graph->filters, graph->settings);
}

void SetNoiseFilterLevel(MainWindowState& s, int level) {
  static constexpr const char* kLevelNames[] = {"Off", "Light", "Medium", "Strong"};
  if (level < 0 || level > 3) return;
  SpamSettings settings = s.graph->filters.Settings();
  settings.entropy = level;
  s.graph->filters.SetSettings(settings);
  WriteIniInt("Spam", "Entropy", level);
  ShowStatus(std::string("Noise filter: ") + kLevelNames[level]);
}

void OpenGroupIgnoreDialog(MainWindowState& s) {
  const std::shared_ptr<ProgramGraph> graph = s.graph;
  RunGroupIgnoreDialog(s.window, graph->filters, graph->settings, s.window);
}
