// The display's pacing: when lines go in, when the display repaints and trims,
// how writers on other threads wake the window's thread, and how a writer with
// a full queue waits for room. A recording control stands in for the window's
// control; the window's thread is the test's own.
#include "ui/display_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace {

// Records what the pacing asks of the control. Requests posted from any
// thread are logged and kept for the window's thread to serve.
class RecordingControl : public PacedControl {
 public:
  std::atomic<bool> input{false}, postsFail{false}, there{true};
  double paintCost = 5;
  bool ticking = false;
  std::string inserted;  // the text that went in (the window's thread)
  size_t largestInsertion = 0;

  bool IsOwnThread() override { return std::this_thread::get_id() == owner_; }
  bool PostWake() override { return Post("wake"); }
  bool PostDrain() override { return Post("drain"); }
  bool StillThere() override { return there; }
  void HoldPainting() override { Note("hold"); }
  bool StartTicks() override {
    Note("ticks");
    return ticking = true;
  }
  void StopTicks() override {
    Note("stop");
    ticking = false;
  }
  void Apply(const std::vector<DisplayRun>& runs, int removeLines) override {
    std::string what;
    size_t bytes = 0;
    if (!runs.empty()) {
      int lineFeeds = 0;
      for (const DisplayRun& run : runs) {
        lineFeeds += static_cast<int>(std::count(run.text.begin(), run.text.end(), '\n'));
        inserted += run.text;
        bytes += run.text.size();
      }
      what = "insert " + std::to_string(lineFeeds);
      for (const DisplayRun& run : runs)
        if (run.picture >= 0) what += " picture";
    }
    if (removeLines > 0) what += (what.empty() ? "" : " ") + std::string("trim ") + std::to_string(removeLines);
    largestInsertion = std::max(largestInsertion, bytes);
    Note(what);
  }
  double Repaint(bool resumePainting) override {
    Note(resumePainting ? "repaint(on)" : "repaint");
    return paintCost;
  }
  bool InputWaiting() override { return input; }

  // The log so far, forgotten.
  std::string TakeLog() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(log_, "");
  }
  // The oldest request not yet served.
  std::optional<std::string> NextRequest() {
    std::lock_guard<std::mutex> hold(lock_);
    if (requests_.empty()) return std::nullopt;
    std::string request = requests_.front();
    requests_.pop_front();
    return request;
  }
  // Waits up to `ms` for a request.
  void WaitForRequest(int ms) {
    std::unique_lock<std::mutex> hold(lock_);
    posted_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return !requests_.empty(); });
  }
  // The oldest request not yet served, waiting up to 10 s for one.
  std::optional<std::string> AwaitRequest() {
    WaitForRequest(10000);
    return NextRequest();
  }

 private:
  void Note(const std::string& what) {
    std::lock_guard<std::mutex> hold(lock_);
    log_ += (log_.empty() ? "" : " ") + what;
  }
  bool Post(const std::string& what) {
    if (postsFail) {
      Note(what + "(failed)");
      return false;
    }
    Note(what);
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(what);
    posted_.notify_all();
    return true;
  }

  const std::thread::id owner_ = std::this_thread::get_id();
  std::mutex lock_;
  std::string log_;
  std::deque<std::string> requests_;
  std::condition_variable posted_;
};

DisplayLine Line(const std::string& text, int maxLines = 0) {
  DisplayLine line;
  CharFormat name;
  name.bold = true;
  line.AddText(name, "sunny : ");
  line.AddText(CharFormat{}, text + "\r\n");
  line.maxLines = maxLines;
  return line;
}

void OnAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

class DisplayPacingTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTestClock(&clock_); }
  void TearDown() override { platform::SetTestClock(nullptr); }

  // Runs `script`, space-separated steps:
  //   here, there      a one-line write on the window's thread / on another one
  //   big              a write on the window's thread that fills the queue alone
  //   flood            200 chat lines written at once to a display that keeps 100
  //   picture          a line with a smiley picture in it
  //   tick, wake, drain  the window's thread takes the tick / a wake-up / a drain request
  //   flush            an explicit flush (all that is due)
  //   begin, end       the batch bracket, opened and closed on another thread
  //   input, noinput   keys wait in the window's queue / no longer
  //   fail             posts fail from now on
  //   slow             repaints cost 20 ms from now on (5 ms before)
  //   +N               N ms pass
  //   |                the log so far is forgotten
  // and returns the control's log.
  std::string Run(DisplayPacing& pacing, const std::string& script) {
    std::istringstream steps(script);
    std::string step;
    while (steps >> step) {
      if (step == "here") pacing.Write(Line("here"));
      else if (step == "there") OnAnotherThread([&] { pacing.Write(Line("there")); });
      else if (step == "big") pacing.Write(Line(std::string(DisplayQueue::kMaxBytes, 'b')));
      else if (step == "flood") pacing.Write(Line(std::string(199, '\n'), 100));
      else if (step == "picture") pacing.Write(PictureLine());
      else if (step == "tick") pacing.OnTick();
      else if (step == "wake") pacing.OnWake();
      else if (step == "drain") pacing.OnDrainRequest();
      else if (step == "flush") pacing.Flush();
      else if (step == "begin") OnAnotherThread([&] { pacing.BeginBatch(); });
      else if (step == "end") OnAnotherThread([&] { pacing.EndBatch(); });
      else if (step == "input") control_->input = true;
      else if (step == "noinput") control_->input = false;
      else if (step == "fail") control_->postsFail = true;
      else if (step == "slow") control_->paintCost = 20;
      else if (step[0] == '+') clock_.tickMs += static_cast<uint32_t>(std::stoul(step.substr(1)));
      else if (step == "|") control_->TakeLog();
      else ADD_FAILURE() << "unknown step " << step;
    }
    return control_->TakeLog();
  }

  static DisplayLine PictureLine() {
    DisplayLine line;
    line.AddText(CharFormat{}, "look ");
    line.AddPicture(CharFormat{}, 3);
    line.AddText(CharFormat{}, "\r\n");
    return line;
  }

  platform::TestClock clock_{1000, 0};
  std::unique_ptr<RecordingControl> control_ = std::make_unique<RecordingControl>();
};

TEST_F(DisplayPacingTest, WhenLinesGoInAndTheDisplayRepaints) {
  const struct {
    const char* name;
    bool rich;
    const char* script;
    const char* log;
  } cases[] = {
      {"a line on the window's thread finds the display idle and goes in at once; the next waits for the tick",
       true, "here here", "hold ticks insert 1"},
      {"a plain edit control inserts each line of its own thread at once, without pictures", false,
       "here here picture", "hold ticks insert 1 insert 1 insert 1"},
      {"a rich edit control takes the picture", true, "picture", "hold ticks insert 1 picture"},
      {"a line that fills the queue goes in at once, ticks or not", true, "here big", "hold ticks insert 1 insert 1"},
      {"while lines arrive a tick inserts or repaints, never both; a quiet tick repaints at once, then ticks stop",
       true, "here | tick here tick +40 here tick tick tick tick",
       "repaint(on) hold insert 1 repaint(on) hold insert 1 repaint(on) stop"},
      {"a slow repaint spaces the repaints further apart", true, "slow here | tick here +40 tick +40 tick",
       "repaint(on) hold insert 1 repaint(on)"},
      {"a flood's trimming goes a piece at a time between repaints, at most 50 lines behind", true,
       "flood | tick tick tick tick tick",
       "repaint(on) hold trim 25 repaint(on) hold trim 25 repaint(on) stop"},
      {"the flood's first insertion trims all but 50 of what is due; an explicit flush trims the rest", true,
       "flood flush", "hold ticks insert 200 trim 60 trim 50"},
      {"a worker's first line wakes the window's thread once; the wake-up inserts only when the display is idle",
       true, "there there wake there wake tick tick", "wake hold ticks insert 2 wake repaint(on) hold insert 1"},
      {"a wake-up that could not be posted lets the next line try again", true, "fail there there",
       "wake(failed) wake(failed)"},
      {"the batch bracket holds a worker's wake-up while any level is open", true, "begin begin there end", ""},
      {"the batch bracket's close wakes the window's thread for the lines it held", true,
       "begin begin there end end", "wake"},
      {"a drain request waits for the keys, inserts once they are served, and repaints when that is due", true,
       "here tick | there input drain noinput drain +40 there drain", "wake hold insert 1 wake repaint(on)"},
  };
  for (const auto& c : cases) {
    control_ = std::make_unique<RecordingControl>();
    clock_.tickMs = 1000;
    DisplayPacing pacing(*control_, c.rich);
    EXPECT_EQ(Run(pacing, c.script), c.log) << c.name;
  }
}

TEST_F(DisplayPacingTest, TheFloodPeriodFollowsWhatRepaintsCostWithinItsBounds) {
  const struct {
    std::vector<double> costs;  // of the repaints so far, in ms
    unsigned periodMs;
  } cases[] = {
      {{}, 33}, {{1}, 33}, {{20}, 80}, {{100}, 250}, {{100, 1}, 200}, {{100, 1, 1}, 100}, {{100, 1, 1, 1, 1}, 33},
  };
  for (const auto& c : cases) {
    DisplayPacing pacing(*control_, true);
    for (double cost : c.costs) {
      control_->paintCost = cost;
      pacing.Repaint();
    }
    EXPECT_EQ(pacing.FloodPeriodMs(), c.periodMs) << c.costs.size() << " repaints";
  }
}

TEST_F(DisplayPacingTest, ClearingForgetsTheCountAndTheTrimmingDue) {
  DisplayPacing pacing(*control_, true);
  pacing.Write(Line(std::string(199, '\n'), 100));
  EXPECT_EQ(pacing.LineCount(), 90);
  EXPECT_EQ(pacing.TrimBacklog(), 50);
  pacing.Reset();
  EXPECT_EQ(pacing.LineCount(), 0);
  EXPECT_EQ(pacing.TrimBacklog(), 0);
  control_->TakeLog();
  EXPECT_EQ(Run(pacing, "tick tick"), "repaint(on) stop") << "nothing is left to trim";
}

TEST_F(DisplayPacingTest, AControlThatIsGoneTakesNothingMore) {
  DisplayPacing pacing(*control_, true);
  pacing.Write(Line("before"));
  pacing.Detach();
  EXPECT_EQ(control_->TakeLog(), "hold ticks insert 1 stop");
  EXPECT_FALSE(pacing.Attached());
  pacing.Write(Line("after"));
  OnAnotherThread([&] { pacing.Write(Line("after")); });
  EXPECT_FALSE(pacing.Flush());
  EXPECT_EQ(pacing.LineCount(), 1);
  EXPECT_EQ(control_->TakeLog(), "");
}

// ---- Writers on other threads ----

// A worker that writes five lines of 1000 bytes: the fifth fills the queue
// and the worker waits for room.
std::thread FillingWriter(DisplayPacing& pacing, std::atomic<bool>* done) {
  return std::thread([&pacing, done] {
    for (int i = 0; i < 5; ++i) pacing.Write(Line(std::string(1000, 'f')));
    *done = true;
  });
}

// Several workers and the window's own thread write at once while the window's
// thread serves the requests and ticks: every line arrives whole and in its
// writer's order, and no insertion is much larger than the queue's bound, so
// the writers did wait for room.
TEST_F(DisplayPacingTest, LinesFromManyThreadsArriveWholeAndInOrder) {
  platform::SetTestClock(nullptr);
  DisplayPacing pacing(*control_, true);
  constexpr int kWriters = 4, kLines = 400;
  std::atomic<int> finished{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&pacing, &finished, w] {
      for (int i = 0; i < kLines; ++i) pacing.Write(Line("w" + std::to_string(w) + " " + std::to_string(i)));
      ++finished;
    });
  int own = 0;
  while (finished < kWriters) {
    while (auto request = control_->NextRequest()) {
      if (*request == "wake") pacing.OnWake();
      if (*request == "drain") pacing.OnDrainRequest();
    }
    if (own < kLines) pacing.Write(Line("w" + std::to_string(kWriters) + " " + std::to_string(own++)));
    if (control_->ticking) pacing.OnTick();
    control_->WaitForRequest(1);
  }
  for (std::thread& writer : writers) writer.join();
  pacing.Flush();
  std::vector<int> next(kWriters + 1, 0);
  std::istringstream lines(control_->inserted);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ASSERT_EQ(line.substr(0, 9), "sunny : w") << line;
    int writer = 0, number = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "sunny : w%d %d\r", &writer, &number), 2) << line;
    ASSERT_EQ(line, "sunny : w" + std::to_string(writer) + " " + std::to_string(number) + "\r");
    ASSERT_EQ(number, next[static_cast<size_t>(writer)]++) << line;
    ++count;
  }
  EXPECT_EQ(count, kWriters * kLines + own);
  EXPECT_EQ(pacing.LineCount(), count);
  size_t longestLine = Line("w0 000").runs[0].text.size() + Line("w0 000").runs[1].text.size();
  EXPECT_LT(control_->largestInsertion, DisplayQueue::kMaxBytes + (kWriters + 1) * longestLine);
}

// A worker that finds the queue full asks for the insertion, and asks again
// when its request was put off for the user's keys; when the insertion comes
// due with a repaint, the repaint comes first and the insertion is asked for
// anew; the worker goes on once the queue went in.
TEST_F(DisplayPacingTest, AWaitingWriterAsksAgainUntilTheQueueGoesIn) {
  DisplayPacing pacing(*control_, true);
  pacing.Write(Line("own"));  // the display changed: a repaint is due
  control_->TakeLog();
  std::atomic<bool> done{false};
  std::thread writer = FillingWriter(pacing, &done);
  // Serves the requests up to the next drain request.
  auto serveDrain = [this, &pacing] {
    while (std::optional<std::string> request = control_->AwaitRequest()) {
      if (*request == "wake") pacing.OnWake();
      if (*request != "drain") continue;
      pacing.OnDrainRequest();
      return control_->TakeLog();
    }
    ADD_FAILURE() << "no drain request came";
    return std::string();
  };
  control_->input = true;
  std::string log = serveDrain();
  EXPECT_EQ(log.find("insert"), std::string::npos) << "the keys come first: " << log;
  EXPECT_EQ(log.find("repaint"), std::string::npos) << log;
  control_->input = false;
  log = serveDrain();  // the writer asked again; now the repaint is due
  EXPECT_NE(log.find("repaint(on)"), std::string::npos) << log;
  EXPECT_EQ(log.find("insert"), std::string::npos) << "not with the repaint: " << log;
  EXPECT_FALSE(done);
  EXPECT_EQ(control_->NextRequest(), "drain") << "the insertion is asked for anew at once";
  pacing.OnDrainRequest();
  EXPECT_NE(control_->TakeLog().find("insert 5"), std::string::npos);
  for (int ms = 0; ms < 10000 && !done; ++ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(done) << "the writer went on";
  pacing.Detach();  // releases a writer that still waits
  writer.join();
}

// A waiting worker gives up when its control is gone (detached, or its window
// vanished) or its request cannot be posted; its lines stay queued.
TEST_F(DisplayPacingTest, AWaitingWriterGivesUpWhenTheControlCannotTakeTheLines) {
  const struct {
    const char* name;
    bool detach, vanish, postsFail;
    const char* log;
  } cases[] = {
      {"the control is destroyed", true, false, false, "wake drain stop"},
      {"the window vanished", false, true, false, "wake drain"},
      {"the request cannot be posted", false, false, true,
       "wake(failed) wake(failed) wake(failed) wake(failed) drain(failed)"},
  };
  for (const auto& c : cases) {
    control_ = std::make_unique<RecordingControl>();
    control_->postsFail = c.postsFail;
    DisplayPacing pacing(*control_, true);
    std::atomic<bool> done{false};
    std::thread writer = FillingWriter(pacing, &done);
    if (!c.postsFail)
      while (std::optional<std::string> request = control_->AwaitRequest())  // until the writer waits
        if (*request == "drain") break;
    if (c.detach) pacing.Detach();
    if (c.vanish) control_->there = false;
    for (int ms = 0; ms < 10000 && !done; ++ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(done) << c.name << ": the writer gave up";
    if (!done) pacing.Detach();  // releases a writer that still waits
    writer.join();
    EXPECT_EQ(control_->TakeLog(), c.log) << c.name;
    EXPECT_EQ(pacing.LineCount(), 5) << c.name;
    EXPECT_EQ(pacing.Flush(), !c.detach) << c.name << ": the lines stayed queued";
  }
}

}  // namespace
