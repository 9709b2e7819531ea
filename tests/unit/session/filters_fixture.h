/*
 * RecordingNotices keeps every call the filters make on it in public fields, and FiltersTest joins
 * one ChatFilters with a UserList, a BuddyList and those notices. SetUp installs the test clock
 * before the filters and lists are wired, and TearDown unhooks the user list's screen and the
 * clock before the base fixture ends.
 */
#pragma once
// The chat filters over a real user list and buddy list, with a test clock,
// a settings file of their own and notices that record what they are told.
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "session/buddy_list.h"
#include "session/chat_filters.h"
#include "session/user_list.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"

class RecordingNotices : public FilterNotices {
 public:
  std::vector<std::string> lines;
  std::vector<std::string> marquee;
  int beeps = 0;
  std::vector<int> sounds;
  size_t droppedLines = 0;
  size_t droppedBytes = 0;
  size_t ignoreCount = 0;
  // Starts true; a test can set it false to change what AutoIgnoreShown reports.
  bool autoIgnoreShown = true;
  std::vector<std::string> macros;
  // iusr and iday hold only the most recent ManualIgnore's name and duration.
  std::string iday, iusr;

  void SystemLine(const std::string& text) override { lines.push_back(text); }
  void Marquee(const std::string& text) override { marquee.push_back(text); }
  void Beep() override { ++beeps; }
  void Sound(int event) override { sounds.push_back(event); }
  // Keeps only the latest count, not a sum.
  void IgnoreCount(size_t count) override { ignoreCount = count; }
  // Each call is one dropped line, so lines and bytes grow together.
  void CountDropped(size_t bytes) override {
    ++droppedLines;
    droppedBytes += bytes;
  }
  bool AutoIgnoreShown() override { return autoIgnoreShown; }
  void ManualIgnore(const std::string& name, const std::string& duration) override {
    iusr = name;
    iday = duration;
  }
  void IgnoreMacro(const std::string& name) override { macros.push_back(name); }
};

class FiltersTest : public AppTest {
 protected:
  static constexpr int64_t kStartSeconds = 1700000000;
  static constexpr uint32_t kStartTick = 5000000;

  void SetUp() override {
    AppTest::SetUp();
    clock_.unixSeconds = kStartSeconds;
    clock_.tickMs = kStartTick;
    platform::SetTestClock(&clock_);
    storage_ = std::make_unique<SettingsIgnoreStorage>();
    filters_ = std::make_unique<ChatFilters>(*storage_);
    filters_->SetUsers(&users_);
    filters_->SetBuddies(&buddies_);
    filters_->SetNotices(&notices_);
    filters_->SetOwnName("Me_Myself");
    UserListOptions options;
    options.ownName = "Me_Myself";
    users_.SetOptions(options);
    users_.SetBuddies(&buddies_);
    // The user list reports to the filters as its screen, which is why TearDown clears it before
    // filters_, declared last and destroyed first, goes.
    users_.SetScreen(filters_.get());
    buddies_.AddAccountGroup("Friends:pal");
  }
  void TearDown() override {
    users_.SetScreen(nullptr);
    platform::SetTestClock(nullptr);
    AppTest::TearDown();
  }
  // The room is entered with `members`; the clock then moves on `laterMs`.
  void EnterRoom(std::vector<std::string> members, uint32_t laterMs = 1000) {
    std::vector<RoomMember> list;
    for (std::string& name : members) list.push_back(RoomMember{std::move(name), 0});
    users_.EnterRoom(list);
    // The join is noted at the current tick, before the clock moves on.
    filters_->NoteRoomJoined(platform::TickMs());
    Advance(laterMs);
  }
  void Arrive(const std::string& name) { users_.AddUser(name, kArriveTimeKnown); }
  // Unix seconds move by whole seconds only: 1500 ms adds 1500 to the tick count but 1 to the
  // seconds.
  void Advance(uint32_t ms) {
    clock_.tickMs += ms;
    clock_.unixSeconds += ms / 1000;
  }
  void Configure(void (*change)(SpamSettings&)) {
    SpamSettings settings;
    // A null change stores the default SpamSettings.
    if (change) change(settings);
    filters_->SetSettings(settings);
  }

  platform::TestClock clock_;
  ScriptedAnswers answers_;
  RecordingNotices notices_;
  BuddyList buddies_;
  UserList users_;
  std::unique_ptr<SettingsIgnoreStorage> storage_;
  std::unique_ptr<ChatFilters> filters_;
};
