// The main window's ignore lists and spam filter: made at window creation
// from the settings, consulted by the chat client through its surroundings,
// told of each room entry, and saved at close.
#include <windows.h>

#include <string>

#include "core/app_record.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "platform/clock.h"
#include "session/spam_settings.h"
#include "session/win32/ignore_dialog.h"
#include "session/win32/user_list_control.h"
#include "ui/win32/main_window_state.h"

namespace {

// What the filters tell the user: notices into the display, flashes on the
// status ticker, beeps and sounds. Called from the chat session thread too.
class WindowFilterNotices : public FilterNotices {
 public:
  explicit WindowFilterNotices(HWND window) : window_(window) {}
  void SystemLine(const std::string& text) override { ChatPrint(window_, LineStyle::Error, text + "\r\n"); }
  void Marquee(const std::string& text) override { ShowStatus(text); }
  void Beep() override { MessageBeep(MB_OK); }
  void Sound(int event) override { RaiseSoundEvent(event); }

 private:
  HWND window_;
};

}  // namespace

void CreateChatFilters(MainWindowState& s) {
  s.ignoreStorage = new SettingsIgnoreStorage();
  s.filters = new ChatFilters(*s.ignoreStorage);
  s.filterNotices = new WindowFilterNotices(s.window);
  s.filters->SetSettings(LoadSpamSettings(IniFile(IniPath())));
  s.filters->LoadIgnores(platform::UnixNow());
  s.filters->SetNotices(s.filterNotices);
  s.filters->SetOwnName(ChatName());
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

void OpenIgnoreDialog(MainWindowState& s) {
  const std::string selected = s.userList ? SelectedUserName(s.userList) : std::string();
  const int days = RunIgnoreDialog(s.window, *s.filters, selected, App().options.ExpireIgnore);
  App().options.ExpireIgnore = days;
}
