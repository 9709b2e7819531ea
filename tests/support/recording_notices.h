#pragma once
// A notices receiver for tests of the network and protocol layers: it
// records every notice, progress and question as one readable line, "Kind"
// followed by the fields that were set, "Kind name=value|name=value", and
// answers the questions from a script (NO beyond it). While it lives it is
// registered for the windows it was given, and it counts the notices lost
// meanwhile (a window of the test without a receiver). Any thread may use it.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/protocol_notices.h"

class RecordingNotices : public ProtocolNotices {
 public:
  explicit RecordingNotices(std::initializer_list<platform::Window> windows);
  ~RecordingNotices() override;
  RecordingNotices(const RecordingNotices&) = delete;
  RecordingNotices& operator=(const RecordingNotices&) = delete;

  // The notices of both layers, in order; Take() also forgets them.
  std::vector<std::string> Notices() const;
  std::vector<std::string> Take();
  std::vector<std::string> Progress() const;
  std::vector<std::string> Questions() const;
  // The answers to the next questions (true: YES), in order.
  void Answer(std::deque<bool> answers);
  // Each progress line is also handed to `also` (e.g. ShowStatus, to keep it
  // in order with a TestRecorder's pauses).
  void AlsoTellProgress(std::function<void(const std::string&)> also);
  // Notices lost since the receiver was made.
  uint64_t Lost() const { return LostNotices() - lostAtStart_; }

  void Notice(const NetNotice& notice) override;
  void Progress(const NetProgress& progress) override;
  void Notice(const ProtocolNotice& notice) override;
  bool Confirm(const ProtocolQuestion& question) override;

 private:
  void Keep(std::string line);

  const std::vector<platform::Window> windows_;
  const uint64_t lostAtStart_;
  mutable std::mutex lock_;
  std::vector<std::string> notices_;
  std::vector<std::string> progress_;
  std::vector<std::string> questions_;
  std::deque<bool> answers_;
  std::function<void(const std::string&)> alsoProgress_;
};
