#pragma once
// The program's side of the away status for its tests: a connection that
// records the away requests it is given (and fails them while `connected` is
// false or when told to), the real macro expander over a fresh replacement list, and
// settings that the test sets.
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "extras/away_status.h"
#include "session/macro_expander.h"
#include "session/replacement_list.h"
#include "tests/unit/extras/emote_test_support.h"

struct SentAway {
  std::string code;
  std::string text;
  bool operator==(const SentAway&) const = default;
};

class RecordingAwaySurroundings : public AwaySurroundings {
 public:
  bool connected = true;
  bool anonymous = false;
  bool failSends = false;
  AwayMinutes minutes{15, 0};
  std::string awayMessage = "not available";
  std::string chatName = "tester";
  std::vector<SentAway> sent;       // the requests that went out
  std::atomic<int> attempts{0};     // every SendAway, sent or not
  std::atomic<int> changes{0};      // Changed() calls
  std::vector<bool> storedAwayMin;  // StoreAwayWhenMinimized calls
  // Runs inside SendAway, before it answers (another thread's change, in effect).
  std::function<void()> duringSend;
  // Runs inside Minutes(), while the status works out its timers.
  std::function<void()> duringMinutes;
  // When set, each request sent is also written here as "away CODE TEXT".
  std::vector<std::string>* log = nullptr;

  bool Anonymous() override { return anonymous; }
  AwayMinutes Minutes() override {
    if (duringMinutes) std::exchange(duringMinutes, nullptr)();
    return minutes;
  }
  std::string AwayMessage() override { return awayMessage; }
  bool ExpandMacros(std::string& text, size_t capacity) override {
    return ::ExpandMacros(text, capacity, true, replacements_, sources_);
  }
  bool SendAway(std::string_view code, std::string_view text) override {
    ++attempts;
    if (duringSend) std::exchange(duringSend, nullptr)();
    if (!connected || failSends) return false;
    sent.push_back({std::string(code), std::string(text)});
    if (log) log->push_back("away " + std::string(code) + " " + std::string(text));
    return true;
  }
  void Changed() override { ++changes; }
  void StoreAwayWhenMinimized(bool on) override { storedAwayMin.push_back(on); }

 private:
  // The user's name is the test's; every other variable answers plainly and
  // the question box is cancelled.
  class Sources : public CancellingSources {
   public:
    explicit Sources(const RecordingAwaySurroundings& owner) : owner_(owner) {}
    std::string ChatName() const override { return owner_.chatName; }

   private:
    const RecordingAwaySurroundings& owner_;
  };
  ReplacementList replacements_;
  Sources sources_{*this};
};
