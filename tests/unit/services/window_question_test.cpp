/*
 * Checks WindowQuestions, which lets a worker thread ask a question that is shown on the window's
 * thread. Ask posts a block through the platform post sink and waits. WindowQuestions::Answer,
 * called with that block on the window's side, shows the box whose answer ScriptedAnswers supplies
 * and records. PostedQuestions installs the sink and holds posted blocks until a test answers
 * them. The tests cover an answered question, a wait that runs out, a refused post and CancelAll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "services/window_question.h"
#include "tests/support/scripted_answers.h"

namespace {

using platform::Answer;

// Stands in for the window: takes posted questions and answers them on a
// thread of its own, or keeps them for later.
class PostedQuestions {
 public:
  explicit PostedQuestions(bool accept = true) {
    // The sink refuses a post when accept is false or the message is not kMessage, and a refused
    // post makes Ask give nullopt.
    platform::SetPostSink([this, accept](platform::Window, unsigned message, uintptr_t, intptr_t block) {
      if (!accept || message != kMessage) return false;
      std::lock_guard<std::mutex> hold(lock_);
      blocks_.push_back(block);
      return true;
    });
  }
  // Resets the sink, then answers any blocks still held, so no question posted here is left
  // unanswered.
  ~PostedQuestions() {
    platform::SetPostSink({});
    for (intptr_t block : blocks_) WindowQuestions::Answer(block);
  }
  // Answers the questions posted so far, on this thread.
  int AnswerAll() {
    std::vector<intptr_t> blocks;
    {
      std::lock_guard<std::mutex> hold(lock_);
      blocks.swap(blocks_);
    }
    // Answers outside the lock, on the calling thread, and returns how many blocks were taken.
    for (intptr_t block : blocks) WindowQuestions::Answer(block);
    return static_cast<int>(blocks.size());
  }
  int Waiting() {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(blocks_.size());
  }
  static constexpr unsigned kMessage = 0x8000 + 77;

 private:
  std::mutex lock_;
  std::vector<intptr_t> blocks_;
};

// Polls at most 500 times, 10 ms apart, so about five seconds in all.
void WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(WindowQuestions, AskedOnTheWindowThreadAndAnswered) {
  ScriptedAnswers script({Answer::Yes});
  PostedQuestions window;
  WindowQuestions questions(reinterpret_cast<platform::Window>(1), PostedQuestions::kMessage);
  std::optional<Answer> answer;
  std::thread worker([&] { answer = questions.Ask("Request from x", "HTTP File Request", platform::kAskYesNo, 20000); });
  WaitFor([&] { return window.Waiting() == 1; });
  EXPECT_TRUE(script.Questions().empty());  // nothing is shown on the worker
  EXPECT_EQ(window.AnswerAll(), 1);
  worker.join();
  EXPECT_EQ(answer, Answer::Yes);
  ASSERT_EQ(script.Questions().size(), 1u);
  EXPECT_EQ(script.Questions()[0].title, "HTTP File Request");
  EXPECT_EQ(script.Questions()[0].text, "Request from x");
}

TEST(WindowQuestions, NoAnswerInTimeOrNoWindowIsNoAnswerAndNoLateBox) {
  ScriptedAnswers script({Answer::Yes});
  {
    PostedQuestions window;
    WindowQuestions questions(reinterpret_cast<platform::Window>(1), PostedQuestions::kMessage);
    // A 50 ms wait runs out and gives nullopt.
    EXPECT_EQ(questions.Ask("late", "t", platform::kAskYesNo, 50), std::nullopt);
    EXPECT_EQ(window.AnswerAll(), 1);  // the window comes to it afterwards
  }
  // The window answered the late block, yet no box was shown.
  EXPECT_TRUE(script.Questions().empty());
  PostedQuestions refusing(false);
  WindowQuestions questions(reinterpret_cast<platform::Window>(1), PostedQuestions::kMessage);
  // When the post is refused, Ask gives nullopt.
  EXPECT_EQ(questions.Ask("q", "t", platform::kAskYesNo, 20000), std::nullopt);
}

TEST(WindowQuestions, CancelEndsEveryWait) {
  ScriptedAnswers script;
  PostedQuestions window;
  WindowQuestions questions(reinterpret_cast<platform::Window>(1), PostedQuestions::kMessage);
  std::vector<std::thread> workers;
  std::atomic<int> ended{0};
  for (int i = 0; i < 3; ++i)
    workers.emplace_back([&] {
      if (!questions.Ask("q", "t", platform::kAskYesNo, 60000)) ++ended;
    });
  WaitFor([&] { return window.Waiting() == 3; });
  const auto start = std::chrono::steady_clock::now();
  // All three one-minute waits end on CancelAll with nullopt.
  questions.CancelAll();
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(ended, 3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));  // not the minute asked for
  window.AnswerAll();
  // Answering the cancelled blocks afterwards shows no box.
  EXPECT_TRUE(script.Questions().empty());
  // After CancelAll even a new question gets no answer.
  EXPECT_EQ(questions.Ask("after", "t", platform::kAskYesNo, 60000), std::nullopt);
}

}  // namespace
