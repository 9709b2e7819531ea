/*
 * Sends each question to the installed answerer when there is one; otherwise it shows the platform
 * box, owned by the window last set.
 */
#include "platform/ask.h"

#include <atomic>

#include "platform/ask_box.h"
#include "platform/hook.h"

namespace platform {

namespace {
Hook<Answer(const Question&)> g_answerer;
std::atomic<void*> g_owner{nullptr};  // set by the user-interface thread, read by any asker
}  // namespace

void SetAnswerer(Answerer answerer) { g_answerer.Set(std::move(answerer)); }

void SetAskOwner(void* window) { g_owner = window; }

Answer Ask(const std::string& text, const std::string& title, unsigned style) {
  Question question{text, title, style};
  // Call returns nothing only when no answerer is installed.
  if (auto answer = g_answerer.Call(question)) return *answer;
  return ShowBox(g_owner.load(), text, title, style);
}

}  // namespace platform
