#include "tests/support/test_surface.h"

#include <gtest/gtest.h>

void RecordedSounds::Play(int event) {
  std::lock_guard<std::mutex> lock(lock_);
  played_.push_back(event);
}

void RecordedSounds::Beep() {
  std::lock_guard<std::mutex> lock(lock_);
  // A beep is only counted. It is not added to the list of played events.
  ++beeps_;
}

std::vector<int> RecordedSounds::Played() const {
  std::lock_guard<std::mutex> lock(lock_);
  return played_;
}

int RecordedSounds::Beeps() const {
  std::lock_guard<std::mutex> lock(lock_);
  return beeps_;
}

void RecordedSounds::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  played_.clear();
  // Resets both the played list and the beep count.
  beeps_ = 0;
}

void ScriptedQuestions::Answer(platform::Answer answer) {
  std::lock_guard<std::mutex> lock(lock_);
  answers_.push_back(answer);
}

void ScriptedQuestions::AnswerText(std::optional<std::string> text) {
  std::lock_guard<std::mutex> lock(lock_);
  texts_.push_back(std::move(text));
}

platform::Answer ScriptedQuestions::Ask(const std::string& text, const std::string& title, unsigned style) {
  std::lock_guard<std::mutex> lock(lock_);
  asked_.push_back({text, title, style});
  if (answers_.empty()) {
    // ADD_FAILURE does not stop the test. Cancel is returned so the code under test takes its
    // refusal path.
    ADD_FAILURE() << "a question nobody expected: " << title << ": " << text;
    return platform::Answer::Cancel;
  }
  platform::Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedQuestions::AskText(const std::string& prompt, const std::string& title,
                                                      const std::string&) {
  std::lock_guard<std::mutex> lock(lock_);
  // A style of 0 marks this record as a text question in Questions().
  asked_.push_back({prompt, title, 0});
  if (texts_.empty()) {
    ADD_FAILURE() << "a text question nobody expected: " << title << ": " << prompt;
    return std::nullopt;
  }
  // A scripted nullopt is passed on unchanged and stands for a cancelled prompt.
  std::optional<std::string> text = texts_.front();
  texts_.pop_front();
  return text;
}

std::vector<ScriptedQuestions::Asked> ScriptedQuestions::Questions() const {
  std::lock_guard<std::mutex> lock(lock_);
  return asked_;
}

ProgramSurface TestSurface::For(platform::Window window) {
  // Every call uses this object's same sounds, questions, companions and clock, together with the
  // settings file from MainIni().
  return ProgramSurface{window, MainIni(), clock, sounds, questions, companions};
}
