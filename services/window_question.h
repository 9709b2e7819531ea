#pragma once
// A question asked for a worker on the window's thread: the worker posts it
// to a window and waits, with a time-out, for the user's answer. No box is
// ever shown on the worker itself.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/ask.h"
#include "platform/post.h"

class WindowQuestions {
 public:
  // Questions go to `window` as `message`, the question in the second parameter.
  WindowQuestions(platform::Window window, unsigned message) : window_(window), message_(message) {}
  ~WindowQuestions() { CancelAll(); }
  WindowQuestions(const WindowQuestions&) = delete;
  WindowQuestions& operator=(const WindowQuestions&) = delete;

  // Any thread but the window's: posts the question and waits at most
  // `timeoutMs` for the answer. Nothing when the post failed, the time ran
  // out or CancelAll came first; a box still to come is then not shown.
  std::optional<platform::Answer> Ask(const std::string& text, const std::string& title, unsigned style,
                                      unsigned timeoutMs);
  // The window's thread, on `message`: shows the question through
  // platform::Ask unless its asker gave up, and hands over the answer.
  static void Answer(intptr_t question);
  // Every asker waiting now stops waiting (with no answer).
  void CancelAll();

  struct Pending;  // one question on its way

 private:
  platform::Window window_;
  unsigned message_;
  std::mutex lock_;
  std::set<std::shared_ptr<Pending>> waiting_;
  bool cancelled_ = false;
};
