#pragma once
// Login outlets for tests of the protocol's login (protocol/login.h): every
// call is recorded as one readable line, and the outlets are registered for
// the given window while they live. Any thread may call them.
#include <mutex>
#include <string>
#include <vector>

#include "protocol/login.h"

class RecordingLoginOutlets final : public LoginOutlets {
 public:
  explicit RecordingLoginOutlets(platform::Window window) : window_(window) { SetWindowLoginOutlets(window_, this); }
  ~RecordingLoginOutlets() override { SetWindowLoginOutlets(window_, nullptr); }
  RecordingLoginOutlets(const RecordingLoginOutlets&) = delete;
  RecordingLoginOutlets& operator=(const RecordingLoginOutlets&) = delete;

  void WindowState(LoginWindowState state) override { Record("state " + std::to_string(static_cast<int>(state))); }
  void ClearBuddyLists() override { Record("clear buddies"); }
  void ReloadBuddyFile() override { Record("reload buddies"); }
  void AddIgnore(std::string_view name) override { Record("ignore " + std::string(name)); }
  void AddBuddy(const BuddyEntry& buddy, uint32_t presence) override {
    Record("buddy " + buddy.group + ":" + buddy.name + ":" + std::to_string(presence));
  }
  void BuddyListChanged(std::string_view title) override { Record("title " + std::string(title)); }

  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> lock(lock_);
    return calls_;
  }

 private:
  void Record(std::string call) {
    std::lock_guard<std::mutex> lock(lock_);
    calls_.push_back(std::move(call));
  }
  platform::Window window_;
  mutable std::mutex lock_;
  std::vector<std::string> calls_;
};
