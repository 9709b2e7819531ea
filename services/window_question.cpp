/*
 * Carries a question from a worker to the window's thread and its answer back. Ask creates a
 * Pending shared by the worker, the posted block and the waiting_ set; Answer, on the window's
 * thread, shows the box and stores the answer; CancelAll releases every waiting asker. Whichever
 * side gives up first sets `abandoned`, so a box not yet shown is skipped and a late answer is
 * ignored.
 */
#include "services/window_question.h"

#include <chrono>

struct WindowQuestions::Pending {
  std::string text, title;
  unsigned style = 0;
  std::mutex lock;
  std::condition_variable done;
  std::optional<platform::Answer> answer;
  bool abandoned = false;
};

namespace {
// The release function given to PostBlock: deletes the heap-held shared_ptr, dropping that owner
// of the Pending.
void ReleaseQuestion(void* block) { delete static_cast<std::shared_ptr<WindowQuestions::Pending>*>(block); }
}  // namespace

std::optional<platform::Answer> WindowQuestions::Ask(const std::string& text, const std::string& title, unsigned style,
                                                     unsigned timeoutMs) {
  auto pending = std::make_shared<Pending>();
  pending->text = text;
  pending->title = title;
  pending->style = style;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // After CancelAll no question is posted at all; the asker gets nothing at once.
    if (cancelled_) return std::nullopt;
    waiting_.insert(pending);
  }
  std::optional<platform::Answer> answer;
  if (platform::PostBlock(window_, message_, 0, new std::shared_ptr<Pending>(pending), ReleaseQuestion)) {
    std::unique_lock<std::mutex> hold(pending->lock);
    // The predicate guards against spurious wake-ups; the wait ends on an answer, on abandonment
    // or at the time-out.
    pending->done.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                           [&] { return pending->answer.has_value() || pending->abandoned; });
    answer = pending->abandoned ? std::nullopt : pending->answer;
    // Set after every outcome so Answer skips a box that has not been shown yet.
    pending->abandoned = true;
  }
  std::lock_guard<std::mutex> hold(lock_);
  waiting_.erase(pending);
  return answer;
}

void WindowQuestions::Answer(intptr_t question) {
  // The block is owned here, so it is deleted on every return path.
  std::unique_ptr<std::shared_ptr<Pending>> block(reinterpret_cast<std::shared_ptr<Pending>*>(question));
  if (!block || !*block) return;
  Pending& pending = **block;
  {
    std::lock_guard<std::mutex> hold(pending.lock);
    if (pending.abandoned) return;
  }
  platform::Answer answer = platform::Ask(pending.text, pending.title, pending.style);
  std::lock_guard<std::mutex> hold(pending.lock);
  pending.answer = answer;
  pending.done.notify_all();
}

void WindowQuestions::CancelAll() {
  std::lock_guard<std::mutex> hold(lock_);
  // Stays set, so every later Ask returns nothing without posting.
  cancelled_ = true;
  for (const std::shared_ptr<Pending>& pending : waiting_) {
    std::lock_guard<std::mutex> holdPending(pending->lock);
    pending->abandoned = true;
    pending->done.notify_all();
  }
}
