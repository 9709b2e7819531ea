#pragma once
// The session's receiver of a window's notices and questions
// (protocol/protocol_notices.h, net/net_notices.h): it carries out what
// notice_effects.h says of each. Lines go to the window's display, written
// together; sounds through RaiseSoundEvent; status texts to the status
// ticker (ShowStatus); lines shown only with the verbose-status switch
// (core/verbose_status.h) follow it.
//
// Boxes and questions are asked on the thread that made the receiver (the
// window's). From any other thread they are queued and `askMessage` is posted
// to the window, which calls AskPending on its thread; a question's caller
// waits for the answer meanwhile, a box's caller goes on. While the program
// closes (App().closing), after Close, or when the window cannot be posted
// to, questions are answered NO and boxes dropped.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/ask.h"
#include "platform/post.h"
#include "protocol/protocol_notices.h"
#include "session/notice_effects.h"

class WindowNotices : public ProtocolNotices {
 public:
  WindowNotices(platform::Window window, unsigned askMessage);
  ~WindowNotices() override;
  WindowNotices(const WindowNotices&) = delete;
  WindowNotices& operator=(const WindowNotices&) = delete;

  void Notice(const NetNotice& notice) override;
  void Progress(const NetProgress& progress) override;
  void Notice(const ProtocolNotice& notice) override;
  bool Confirm(const ProtocolQuestion& question) override;

  // The window's thread, on askMessage: asks the waiting questions and shows
  // the waiting boxes, in the order they came. A call made while a box of an
  // earlier call is up leaves the rest to that call.
  void AskPending();
  // The window is going: waiting questions are answered NO, waiting boxes
  // dropped, and so is everything that comes later.
  void Close();

 private:
  // A box or question waiting for the window's thread.
  struct Pending {
    platform::Question question;
    bool waited = false;  // a caller waits for the answer
    std::optional<platform::Answer> answer;
  };

  void Apply(const NoticeEffect& effect);
  bool OnWindowThread() const { return std::this_thread::get_id() == owner_; }
  bool Declining();
  // Shows `question` at once on the window's thread, or queues it for that
  // thread; the queued entry (nullptr when it was shown or dropped).
  std::shared_ptr<Pending> Ask(const platform::Question& question, bool waited);
  // The answer of a queued question, once the window's thread gave it; NO
  // when it will not come.
  platform::Answer Await(const std::shared_ptr<Pending>& pending);
  // Answers every queued question NO (under lock_).
  void DeclineQueued();

  const platform::Window window_;
  const unsigned askMessage_;
  const std::thread::id owner_;
  std::mutex lock_;
  std::condition_variable answered_;
  std::deque<std::shared_ptr<Pending>> queue_;
  bool messageWaiting_ = false;
  bool asking_ = false;  // the window's thread is inside AskPending
  bool closed_ = false;
};
