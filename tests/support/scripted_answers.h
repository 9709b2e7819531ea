#pragma once
// Answers the program's message boxes from a script while alive and records
// every question asked. Questions beyond the script are answered Ok / No.
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ask.h"

class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(std::deque<platform::Answer> answers = {});
  ~ScriptedAnswers();

  std::vector<platform::Question> Questions() const;
  // The titles of the questions asked, in order.
  std::vector<std::string> Titles() const;
  // The thread that asked each question, in order.
  std::vector<std::thread::id> Threads() const;

 private:
  mutable std::mutex lock_;
  std::deque<platform::Answer> answers_;
  std::vector<platform::Question> questions_;
  std::vector<std::thread::id> threads_;
};
