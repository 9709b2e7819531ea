/*
 * Installs a process-wide answerer for the program's message boxes for as long as the object
 * lives. Each question and the asking thread are recorded under one lock, so the two lists stay
 * the same length and in the same order.
 */
#include "tests/support/scripted_answers.h"

ScriptedAnswers::ScriptedAnswers(std::deque<platform::Answer> answers) : answers_(std::move(answers)) {
  platform::SetAnswerer([this](const platform::Question& q) {
    std::lock_guard<std::mutex> lock(lock_);
    questions_.push_back(q);
    threads_.push_back(std::this_thread::get_id());
    // Past the script, the low four bits of the style decide the reply: a yes/no box gets No and
    // every other style gets Ok.
    if (answers_.empty()) return (q.style & 0xF) == platform::kAskYesNo ? platform::Answer::No : platform::Answer::Ok;
    platform::Answer a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

// Clears the answerer so that no later question calls into this destroyed object.
ScriptedAnswers::~ScriptedAnswers() { platform::SetAnswerer(nullptr); }

std::vector<platform::Question> ScriptedAnswers::Questions() const {
  std::lock_guard<std::mutex> lock(lock_);
  return questions_;
}

std::vector<std::thread::id> ScriptedAnswers::Threads() const {
  std::lock_guard<std::mutex> lock(lock_);
  return threads_;
}

std::vector<std::string> ScriptedAnswers::Titles() const {
  std::vector<std::string> titles;
  // Copies the questions under the lock first, then builds the titles without holding it.
  for (const auto& q : Questions()) titles.push_back(q.title);
  return titles;
}
