/*
 * Turns notices into display lines, sounds, status texts and boxes, and routes every box or
 * question to the window's thread. On that thread, Ask shows it at once. Elsewhere, Ask queues a
 * shared Pending and posts askMessage once per batch, and AskPending then drains the queue, asking
 * outside the lock. A question's caller blocks in Await on answered_, which is notified when
 * answers are given and rechecked every 100 ms for closing. The queue, the flags and the answers
 * are guarded by lock_, and an answer, once set, is never replaced.
 */
#include "session/window_notices.h"

#include <chrono>

#include "core/app_record.h"
#include "core/sound_events.h"
#include "core/status_line.h"
#include "core/verbose_status.h"

namespace {
// How often a waiting caller looks whether the program closes.
constexpr auto kCloseCheck = std::chrono::milliseconds(100);

platform::Answer Declined(const platform::Question& question) {
  // The low four bits of the style pick the buttons; a yes/no question is declined as No, any
  // other as Cancel.
  return (question.style & 0xF) == platform::kAskYesNo ? platform::Answer::No : platform::Answer::Cancel;
}
}  // namespace

WindowNotices::WindowNotices(platform::Window window, unsigned askMessage)
    : window_(window), askMessage_(askMessage), owner_(std::this_thread::get_id()) {}

WindowNotices::~WindowNotices() { Close(); }

void WindowNotices::Notice(const NetNotice& notice) { Apply(EffectOf(notice)); }

void WindowNotices::Progress(const NetProgress& progress) { Apply(EffectOf(progress)); }

void WindowNotices::Notice(const ProtocolNotice& notice) { Apply(EffectOf(notice)); }

bool WindowNotices::Confirm(const ProtocolQuestion& question) {
  const platform::Question box = QuestionOf(question);
  std::shared_ptr<Pending> pending = Ask(box, true);
  // A null entry means the question was dropped, which gives false. On the window's thread, Ask
  // has already answered, so Await returns at once.
  return pending && Await(pending) == platform::Answer::Yes;
}

void WindowNotices::Apply(const NoticeEffect& effect) {
  if (effect.sound) RaiseSoundEvent(effect.sound);
  ChatLine line;
  bool any = false;
  // Lines hidden by the verbose switch are skipped; the rest go into one ChatLine, each ending in
  // CRLF, printed once.
  for (const NoticeLine& shown : effect.lines) {
    if (shown.verboseOnly && !VerboseStatus()) continue;
    line.Add(shown.style, shown.text + "\r\n");
    any = true;
  }
  if (any) ChatPrintLine(window_, line);
  if (!effect.status.empty()) ShowStatus(effect.status);
  // A box is not waited for.
  if (effect.box) Ask(*effect.box, false);
}

// Called with lock_ held for closed_; the closing flag is atomic.
bool WindowNotices::Declining() { return closed_ || App().closing.load(); }

std::shared_ptr<WindowNotices::Pending> WindowNotices::Ask(const platform::Question& question, bool waited) {
  // On the window's thread, the lock covers only the check, so other threads can queue and Close
  // can run while the box is up.
  if (OnWindowThread()) {
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (Declining()) return nullptr;
    }
    auto shown = std::make_shared<Pending>(Pending{question, waited, std::nullopt});
    shown->answer = platform::Ask(question.text, question.title, question.style);
    return shown;
  }
  std::unique_lock<std::mutex> lock(lock_);
  if (Declining()) return nullptr;
  auto pending = std::make_shared<Pending>(Pending{question, waited, std::nullopt});
  queue_.push_back(pending);
  // A message is already posted and not yet taken; it will drain this entry too.
  if (messageWaiting_) return pending;
  messageWaiting_ = true;
  lock.unlock();
  // The post goes out of the lock: the window may take it at once.
  if (platform::PostToWindow(window_, askMessage_, 0, 0)) return pending;
  // The post failed, so everything queued, this entry included, is declined and its Await returns
  // at once.
  lock.lock();
  messageWaiting_ = false;
  DeclineQueued();
  return pending;
}

platform::Answer WindowNotices::Await(const std::shared_ptr<Pending>& pending) {
  std::unique_lock<std::mutex> lock(lock_);
  while (!pending->answer) {
    if (Declining()) {
      pending->answer = Declined(pending->question);  // the window's thread skips it now
      break;
    }
    // The timeout is needed because closing does not notify answered_.
    answered_.wait_for(lock, kCloseCheck);
  }
  return *pending->answer;
}

void WindowNotices::DeclineQueued() {
  for (const std::shared_ptr<Pending>& pending : queue_)
    if (!pending->answer) pending->answer = Declined(pending->question);
  queue_.clear();
  answered_.notify_all();
}

void WindowNotices::AskPending() {
  std::unique_lock<std::mutex> lock(lock_);
  messageWaiting_ = false;
  // A nested call from the box's message loop returns here; the outer loop takes the new entries.
  if (asking_) return;  // the outer call takes what came meanwhile
  asking_ = true;
  while (!queue_.empty()) {
    std::shared_ptr<Pending> pending = queue_.front();
    queue_.pop_front();
    if (Declining()) {
      DeclineQueued();
      // The popped entry is no longer in the queue, so DeclineQueued missed it.
      if (!pending->answer) pending->answer = Declined(pending->question);
      answered_.notify_all();
      break;
    }
    if (pending->answer) continue;  // its caller stopped waiting
    lock.unlock();
    const platform::Answer answer = platform::Ask(pending->question.text, pending->question.title,
                                                  pending->question.style);
    lock.lock();
    // Await may have declined the entry meanwhile, and the first answer stands.
    if (!pending->answer) pending->answer = answer;
    answered_.notify_all();
  }
  asking_ = false;
}

void WindowNotices::Close() {
  std::lock_guard<std::mutex> lock(lock_);
  // From now on Declining is true, so later Ask calls return null.
  closed_ = true;
  DeclineQueued();
}
