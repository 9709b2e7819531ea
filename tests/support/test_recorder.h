#pragma once
// What the program tells the world outside a test: sound events, debug lines,
// status texts, posted window messages and sleeps. A TestRecorder installs a
// receiver for each when it is made and removes every one when it goes, so no
// test leaves a receiver behind for the next. Only one may live at a time.
// Any thread may feed it; a thread still inside a receiver when the recorder
// goes writes into records the receiver keeps alive, never into freed memory.
#include <cstdint>
#include <functional>
#include <memory>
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
  // What the receivers write, shared with them.
  struct Records {
    mutable std::mutex lock;
    std::vector<int> sounds;
    std::vector<std::string> debugLines;
    std::vector<std::string> statusTexts;
    std::vector<Post> posts;
    std::vector<unsigned> sleeps;
    std::vector<std::string> events;
    std::function<void(unsigned)> onSleep;
    bool postResult = true;
  };
  std::shared_ptr<Records> records_ = std::make_shared<Records>();
};
