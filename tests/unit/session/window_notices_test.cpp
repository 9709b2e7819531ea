// The session's receiver of a window's notices: what it writes, plays and
// shows, and where it asks its questions (on the window's thread, never on
// the thread that asks).
#include "session/window_notices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "core/sound_events.h"
#include "core/verbose_status.h"
#include "net/connection_slots.h"
#include "protocol/session_thread.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/recording_events.h"
#include "tests/support/tcp_test_server.h"
#include "tests/support/test_recorder.h"

namespace {

// WindowThread counts only posts of this number to the display's window.
constexpr unsigned kAskMessage = platform::kAppMessage + 77;

// The window's thread of a test: the posts to the window are kept, and Pump
// hands each ask message to the receiver on the calling thread, as the
// window's message loop does.
class WindowThread {
 public:
  explicit WindowThread(platform::Window window) : window_(window) {
    // Only this window's ask messages are claimed and counted. Any other post is declined by
    // returning false.
    platform::SetPostSink([this](platform::Window target, unsigned message, uintptr_t, intptr_t) {
      if (target != window_ || message != kAskMessage) return false;
      std::lock_guard<std::mutex> lock(lock_);
      ++posted_;
      changed_.notify_all();
      return true;
    });
  }
  // Passing an empty function removes the sink.
  ~WindowThread() { platform::SetPostSink({}); }

  // Takes the ask messages until `done` holds (at most 10 seconds); false on
  // the time-out.
  bool PumpUntil(WindowNotices& notices, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::unique_lock<std::mutex> lock(lock_);
      // Waits at most 20 ms per round, so done() is checked again even when nothing is posted, for
      // example after the asker's last answer.
      changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return posted_ > 0; });
      if (posted_ == 0) continue;
      // Several posts counted between rounds lead to a single AskPending call. The counter is
      // reset before unlocking, so a post that arrives during AskPending starts another round.
      posted_ = 0;
      // Unlocks before AskPending so that the sink, which takes this lock on the posting thread,
      // is not blocked while questions are answered.
      lock.unlock();
      notices.AskPending();
    }
    return true;
  }
  // Is the number of ask posts not yet taken by PumpUntil, so 0 means no ask was posted or all
  // were handled.
  int Posted() {
    std::lock_guard<std::mutex> lock(lock_);
    return posted_;
  }

 private:
  platform::Window window_;
  std::mutex lock_;
  std::condition_variable changed_;
  int posted_ = 0;
};

// Answers the boxes from a script and notes the thread of each.
class Answers {
 public:
  explicit Answers(std::deque<platform::Answer> answers) : answers_(std::move(answers)) {
    platform::SetAnswerer([this](const platform::Question& question) {
      std::lock_guard<std::mutex> lock(lock_);
      asked_.push_back(question.text);
      threads_.push_back(std::this_thread::get_id());
      // Answers follow the script in order. Once it runs out, every question gets Ok.
      platform::Answer answer = answers_.empty() ? platform::Answer::Ok : answers_.front();
      if (!answers_.empty()) answers_.pop_front();
      return answer;
    });
  }
  // Clears the answerer so questions in later tests do not reach this object after it is
  // destroyed.
  ~Answers() { platform::SetAnswerer(nullptr); }
  std::vector<std::string> Asked() {
    std::lock_guard<std::mutex> lock(lock_);
    return asked_;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(lock_);
    return threads_;
  }

 private:
  std::mutex lock_;
  std::deque<platform::Answer> answers_;
  std::vector<std::string> asked_;
  std::vector<std::thread::id> threads_;
};

class WindowNoticesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The display's window becomes the main window and gets notices_ as its receiver. The
    // lost-notice count is saved so that TearDown can check this test lost none.
    App().mainWindow = display_.Window();
    SetWindowNotices(display_.Window(), &notices_);
    lostAtStart_ = LostNotices();
  }
  void TearDown() override {
    // Unregisters before notices_ is destroyed, so nothing reaches it afterwards.
    SetWindowNotices(display_.Window(), nullptr);
    SetVerboseStatus(false);
    EXPECT_EQ(LostNotices(), lostAtStart_);
    AppTest::TearDown();
  }
  platform::Window Window() const { return display_.Window(); }

  TestRecorder recorder_;
  MemoryDisplay display_;
  // Is declared after display_, so display_.Window() already exists when this initializer runs,
  // because members initialize in declaration order.
  WindowNotices notices_{display_.Window(), kAskMessage};
  uint64_t lostAtStart_ = 0;
};

TEST_F(WindowNoticesTest, WritesTheLinesOfANoticeTogetherInTheirStyles) {
  Notify(Window(), {.kind = ProtocolNotice::Kind::WeakPassword});
  ASSERT_EQ(display_.Written().size(), 1u) << "one notice, one write";
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{
                                  "Your password sucks, it can be cracked in minutes.",
                                  "Passwords should contain a mix of UPPER and lower case characters, and numbers.",
                                  "Longer passwords are generally stronger than shorter passwords.",
                                  "Change it at http://edit.yahoo.com/config/change_pw"}));
  // Each run pairs a text with its format: the first line keeps its line break and the Error
  // style, and the next run uses Text.
  const auto runs = display_.Runs();
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Your password sucks, it can be cracked in minutes.\r\n");
  EXPECT_EQ(runs[0].format, StyleFormat(LineStyle::Error));
  EXPECT_EQ(runs[1].format, StyleFormat(LineStyle::Text));
}

TEST_F(WindowNoticesTest, PlaysTheSoundAndShowsTheStatus) {
  Notify(Window(), NetNotice{.kind = NetNotice::Kind::ConnectionClosed});
  NotifyProgress({NetProgress::Kind::FindingHost, "chat.example.net"});
  EXPECT_EQ(recorder_.Sounds(), std::vector<int>{kSoundChatClosed});
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"Chat connection closed."}));
  EXPECT_EQ(recorder_.StatusTexts(), std::vector<std::string>{"Finding Host chat.example.net"});
}

TEST_F(WindowNoticesTest, VerboseLinesFollowTheSwitch) {
  Notify(Window(), {.kind = ProtocolNotice::Kind::ReceiveEnded});
  EXPECT_EQ(display_.Text(), "");
  // ReceiveEnded still plays its sound with the verbose switch off; only its line is withheld.
  EXPECT_EQ(recorder_.Sounds(), std::vector<int>{kSoundChatEnd}) << "the sound is not a verbose line";
  SetVerboseStatus(true);
  Notify(Window(), {.kind = ProtocolNotice::Kind::ReceiveEnded});
  EXPECT_EQ(display_.Lines(), (std::vector<std::string>{"Receive Ended"}));
}

TEST_F(WindowNoticesTest, TheWindowsThreadAsksAtOnce) {
  Answers answers({platform::Answer::Yes});
  WindowThread window(Window());
  // The test's own thread is the window's thread, so Confirm asks directly and nothing is posted.
  EXPECT_TRUE(Confirm(Window(), {ProtocolQuestion::Kind::TryOtherChatServers, {}}));
  EXPECT_EQ(answers.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(window.Posted(), 0);
}

// A question from another thread is asked on the window's thread; the asker
// waits for the answer, a box's sender does not.
TEST_F(WindowNoticesTest, AnotherThreadsQuestionIsAskedOnTheWindowsThread) {
  // Ok answers the SlotMissing box, Yes makes first true, and No makes second false.
  Answers answers({platform::Answer::Ok, platform::Answer::Yes, platform::Answer::No});
  WindowThread window(Window());
  std::atomic<int> answered{0};
  bool first = false, second = true;
  std::thread asker([&] {
    Notify(Window(), NetNotice{.kind = NetNotice::Kind::SlotMissing, .number = 99});  // a box: nobody waits
    first = Confirm(Window(), {ProtocolQuestion::Kind::TryOtherChatServers, {}});
    answered = 1;
    second = Confirm(Window(), {ProtocolQuestion::Kind::CrashDump, {}});
    answered = 2;
  });
  // Only this thread pumps, so all three questions must be asked here for the asker to finish.
  EXPECT_TRUE(window.PumpUntil(notices_, [&] { return answered.load() == 2; }));
  asker.join();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  const std::thread::id here = std::this_thread::get_id();
  EXPECT_EQ(answers.Threads(), (std::vector<std::thread::id>{here, here, here}));
  ASSERT_EQ(answers.Asked().size(), 3u);
  // The slot number and the record's 16 slots appear in the box text.
  EXPECT_EQ(answers.Asked()[0], "Internal error: connection slot 99 does not exist (the record has 16 slots).");
}

TEST_F(WindowNoticesTest, QuestionsAreDeclinedWhenTheWindowGoesOrTheProgramCloses) {
  Answers answers({platform::Answer::Yes, platform::Answer::Yes});
  WindowThread window(Window());
  std::atomic<bool> done{false};
  bool answer = true;
  std::thread asker([&] {
    answer = Confirm(Window(), {ProtocolQuestion::Kind::TryOtherChatServers, {}});
    done = true;
  });
  // Waits until the asker's question has been posted but not yet taken.
  ASSERT_TRUE(WaitUntil([&] { return window.Posted() == 1; }));
  notices_.Close();  // the window goes before it took the question
  ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
  asker.join();
  EXPECT_FALSE(answer);
  // After Close, a late AskPending asks nothing, and the waiting Confirm has already returned
  // false.
  notices_.AskPending();
  EXPECT_TRUE(answers.Asked().empty());
  EXPECT_FALSE(Confirm(Window(), {ProtocolQuestion::Kind::CrashDump, {}})) << "and every question after";

  // A fresh receiver shows that App().closing alone makes Confirm decline. The join needs no pump
  // because nothing is posted or asked.
  WindowNotices other(Window(), kAskMessage);
  SetWindowNotices(Window(), &other);
  App().closing = true;
  std::thread closing([&] { answer = Confirm(Window(), {ProtocolQuestion::Kind::CrashDump, {}}); });
  closing.join();
  EXPECT_FALSE(answer);
  EXPECT_TRUE(answers.Asked().empty());
}

// The chat session thread offers the other servers after a failed connect:
// the question is asked on the window's thread while the session thread
// waits for it.
TEST_F(WindowNoticesTest, TheSessionThreadsQuestionIsAskedOnTheWindowsThread) {
  SocketLibraryForTest library;
  Answers answers({platform::Answer::No});
  WindowThread window(Window());
  RecordingEvents events;
  ChatSession session;
  AttachConnectionSlots(Window());
  SetLoginCookie("Y=v=1");
  // A random suffix keeps runs from sharing one chat name.
  SetChatName("asks_" + std::to_string(std::random_device()() % 100000));
  App().chatServer = "127.0.0.1";
  // A port with no listener makes the connect fail, which leads the session to offer the other
  // servers. The scripted No then lets the session end.
  App().options.Port = UnusedPort();
  std::atomic<bool> ended{false};
  std::thread sessionThread([&] {
    ChatSessionSetup setup;
    setup.window = Window();
    setup.session = &session;
    setup.events = &events;
    RunChatSession(setup);
    ended = true;
  });
  // The session thread waits for its answer, so it ends only if this thread takes the ask.
  EXPECT_TRUE(window.PumpUntil(notices_, [&] { return ended.load(); }));
  sessionThread.join();
  DetachConnectionSlots(Window());
  EXPECT_EQ(answers.Asked(),
            std::vector<std::string>{
                "Connection to the CHAT server failed.\nDo you want to try all the other Yahoo servers?"});
  EXPECT_EQ(answers.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST(NoticeRegistry, AWindowWithoutAReceiverLosesTheNoticeAndNoWindowReportsNothing) {
  MemoryDisplay display;
  const uint64_t before = LostNotices();
  Notify(display.Window(), {.kind = ProtocolNotice::Kind::ChatStarting});
  Notify(display.Window(), NetNotice{.kind = NetNotice::Kind::NotConnected});
  EXPECT_FALSE(Confirm(display.Window(), {ProtocolQuestion::Kind::CrashDump, {}}));
  // Each of the three calls made for a window without a receiver counts as one lost notice.
  EXPECT_EQ(LostNotices(), before + 3);
  Notify(nullptr, {.kind = ProtocolNotice::Kind::ChatStarting});
  EXPECT_FALSE(Confirm(nullptr, {ProtocolQuestion::Kind::CrashDump, {}}));
  // Calls with no window are dropped without counting as lost.
  EXPECT_EQ(LostNotices(), before + 3);
  EXPECT_EQ(display.Text(), "");
}

}  // namespace
