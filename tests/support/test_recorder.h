#pragma once
// What the program tells the world outside a test: sound events, debug lines,
// status texts, posted window messages and sleeps. A TestRecorder installs a
// receiver for each when it is made and removes every one when it goes, so no
// test leaves a receiver behind for the next. Only one may live at a time.
// Any thread may feed it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/post.h"

class TestRecorder {
 public:
  struct Post {
    platform::Window window;
    unsigned message;
    uintptr_t wParam;
    intptr_t lParam;
  };

  TestRecorder();
  ~TestRecorder();
  TestRecorder(const TestRecorder&) = delete;
  TestRecorder& operator=(const TestRecorder&) = delete;

  std::vector<int> Sounds() const;
  // Debug lines as "TAG: text".
  std::vector<std::string> DebugLines() const;
  std::vector<std::string> StatusTexts() const;
  std::vector<Post> Posts() const;
  // Each sleep's milliseconds; nobody really sleeps while the recorder lives
  // (unless SleepForReal was called).
  std::vector<unsigned> Sleeps() const;
  // Status texts and sleeps in the order they happened ("status: ...",
  // "sleep: N").
  std::vector<std::string> Events() const;
  // Forgets everything recorded.
  void Clear();

  // Runs after each recorded sleep (e.g. to end a wait after some rounds).
  void OnSleep(std::function<void(unsigned milliseconds)> action);
  // What a post returns (true unless set).
  void SetPostResult(bool result);
  // Sleeps really sleep from now on (and are no longer recorded).
  void SleepForReal();

 private:
  mutable std::mutex lock_;
  std::vector<int> sounds_;
  std::vector<std::string> debugLines_;
  std::vector<std::string> statusTexts_;
  std::vector<Post> posts_;
  std::vector<unsigned> sleeps_;
  std::vector<std::string> events_;
  std::function<void(unsigned)> onSleep_;
  bool postResult_ = true;
};
