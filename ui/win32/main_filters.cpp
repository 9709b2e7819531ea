// The main window's ignore lists and spam filter: made at window creation
// from the settings, consulted by the chat client through its surroundings,
// told of each room entry, and saved at close.
#include <windows.h>

#include <mutex>
#include <optional>
#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/display_styles.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "core/text_format.h"
#include "platform/clock.h"
#include "protocol/window_events.h"
#include "session/event_macros.h"
#include "session/filter_commands.h"
#include "session/filter_notice_queue.h"
#include "session/room_macro_sources.h"
#include "session/group_ignore_settings.h"
#include "session/spam_settings.h"
#include "net/workers.h"
#include "session/win32/group_ignore_dialog.h"
#include "session/win32/ignore_dialog.h"
#include "session/win32/spam_dialog.h"
#include "session/win32/user_list_control.h"
#include "session/win32/why_window.h"
#include "ui/event_macro_line.h"
#include "ui/typed_line.h"
#include "ui/win32/main_window_state.h"
#include "ui/win32/resource.h"

namespace {

// What the filters tell the user: notices into the display, flashes on the
// status ticker, beeps and sounds. Called from the chat session thread too:
// what the window must change waits in the queue for kMsgFilterNotices.
class WindowFilterNotices : public FilterNoticeQueue {
 public:
  explicit WindowFilterNotices(HWND window)
      : FilterNoticeQueue([window] { return platform::PostToWindow(window, kMsgFilterNotices, 0, 0); }),
        window_(window) {}
  void SystemLine(const std::string& text) override { ChatPrint(window_, LineStyle::Error, text + "\r\n"); }
  void Marquee(const std::string& text) override { ShowStatus(text); }
  void Beep() override { MessageBeep(MB_OK); }
  void Sound(int event) override { RaiseSoundEvent(event); }
  bool AutoIgnoreShown() override { return StyleShown(LineStyle::Ignore); }

 private:
  HWND window_;
};

// The room's macro values, with the last manual ignore's for "%IDAY%" and
// "%IUSR%" (those of the ignore whose macro is being sent, while one is).
class WindowMacroSources : public RoomMacroSources {
 public:
  WindowMacroSources(HWND window, ChatRoomModel& model, ChatFilters& filters, const FilterNoticeQueue& notices)
      : RoomMacroSources(window, model, filters), notices_(notices) {}
  std::string LastIgnoreDays() const override {
    std::lock_guard<std::mutex> lock(lock_);
    return sending_ ? sending_->duration : notices_.LastIgnoreDays();
  }
  std::string LastIgnoredUser() const override {
    std::lock_guard<std::mutex> lock(lock_);
    return sending_ ? sending_->name : notices_.LastIgnoredUser();
  }
  // Sends the "ignore" macro of `request` through `interpret`.
  void SendIgnoreMacro(const FilterNoticeQueue::IgnoreMacroRequest& request, bool anonymous,
                       const ReplacementList& list, const CommandInterpreter& interpret) {
    {
      std::lock_guard<std::mutex> lock(lock_);
      sending_ = request;
    }
    SendEventMacro(MacroEvent::Ignore, anonymous, list, *this, interpret);
    std::lock_guard<std::mutex> lock(lock_);
    sending_.reset();
  }

 private:
  const FilterNoticeQueue& notices_;
  mutable std::mutex lock_;
  std::optional<FilterNoticeQueue::IgnoreMacroRequest> sending_;
};

// The group lists loaded at start-up, on a worker, without a status line
// (the steps are shown only in the group ignore dialog); failures of an HTTP
// exchange are reported in the display.
void LoadGroupIgnoreWorker(void* argument) {
  auto* s = static_cast<MainWindowState*>(argument);
  const GroupIgnoreSettings settings = CurrentGroupIgnoreSettings();
  s->filters->ReloadGroupIgnores(s->window, settings.sources, settings.days, [](const std::string&) {});
}

}  // namespace

void CreateChatFilters(MainWindowState& s) {
  s.ignoreStorage = new SettingsIgnoreStorage();
  s.filters = new ChatFilters(*s.ignoreStorage);
  s.filterNotices = new WindowFilterNotices(s.window);
  s.filters->SetSettings(LoadSpamSettings(IniFile(IniPath())));
  s.filters->SetNotices(s.filterNotices);
  s.filters->LoadIgnores(platform::UnixNow());
  s.filters->SetOwnName(ChatName());
}

RoomMacroSources* CreateMacroSources(MainWindowState& s) {
  return new WindowMacroSources(s.window, *s.model, *s.filters, *s.filterNotices);
}

void AttachChatFilters(MainWindowState& s) {
  s.filters->SetUsers(&s.model->users);
  s.filters->SetBuddies(&s.model->buddies);
  s.model->users.SetScreen(s.filters);
  // The members of a room's first list count as already there: the timed
  // filter only looks at newcomers.
  s.roomEntrySubscription = s.client->roomEntries().Subscribe(
      [&s](const RoomEntryEvent&) { s.filters->NoteRoomJoined(static_cast<uint32_t>(platform::TickMs())); });
}

void StartGroupIgnoreAutoload(MainWindowState& s) {
  if (LoadsGroupIgnoreAtStart(CurrentGroupIgnoreSettings())) StartWorker(LoadGroupIgnoreWorker, &s);
}

void DetachChatFilters(MainWindowState& s) {
  s.roomEntrySubscription = {};
  if (s.model) s.model->users.SetScreen(nullptr);
  if (s.filters) {
    s.filters->SetUsers(nullptr);
    s.filters->SetBuddies(nullptr);
  }
}

void SaveChatFilters(MainWindowState& s) {
  if (s.filters) s.filters->SaveIgnores();
}

void OnFilterNotices(MainWindowState& s) {
  if (!s.filterNotices) return;
  FilterNoticeQueue::Pending pending = s.filterNotices->TakePending();
  if (pending.ignoreCount)
    SetDlgItemTextA(s.window, IDC_IGNORE, FormatString("Ignore (%d)", static_cast<int>(*pending.ignoreCount)).c_str());
  if (!s.replacements || !s.macroSources) return;
  auto* sources = static_cast<WindowMacroSources*>(s.macroSources);  // made by CreateMacroSources
  for (const FilterNoticeQueue::IgnoreMacroRequest& request : pending.macros) {
    const bool anonymous = s.surroundings && s.surroundings->AnonymousMode();
    sources->SendIgnoreMacro(request, anonymous, *s.replacements,
                             [&s](const std::string& line) { InterpretEventMacroLine(s.window, line); });
  }
}

void OpenIgnoreDialog(MainWindowState& s) {
  const std::string selected = s.userList ? SelectedUserName(s.userList) : std::string();
  const int days = RunIgnoreDialog(s.window, *s.filters, selected, App().options.ExpireIgnore);
  App().options.ExpireIgnore = days;
}

void OpenSpamDialog(MainWindowState& s) { RunSpamDialog(s.window, *s.filters, MainIni()); }

void SetNoiseFilterLevel(MainWindowState& s, int level) {
  static constexpr const char* kLevelNames[] = {"Off", "Light", "Medium", "Strong"};
  if (level < 0 || level > 3) return;
  SpamSettings settings = s.filters->Settings();
  settings.entropy = level;
  s.filters->SetSettings(settings);
  WriteIniInt("Spam", "Entropy", level);
  ShowStatus(std::string("Noise filter: ") + kLevelNames[level]);
}

void OpenGroupIgnoreDialog(MainWindowState& s) { RunGroupIgnoreDialog(s.window, *s.filters, MainIni(), s.window); }

bool RunFilterCommand(MainWindowState& s, const std::string& line) {
  switch (FilterCommandOf(line)) {
    case FilterCommand::Why: ShowWhyWindow(s.window, *s.filters); return true;
    case FilterCommand::Oops: s.filters->Oops(); return true;
    case FilterCommand::None: break;
  }
  return false;
}
