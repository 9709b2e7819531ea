/*
 * Drives CloseSequence::Pass with callbacks from a Recorder and checks the order of the quit,
 * stopChat and firstPass calls, the waits between passes, and when the window is destroyed. Each
 * Pass returns a CloseDecision: Wait with a delayMs, Destroy with the names of participants still
 * busy, or StayOpen. RunToEnd calls Pass until a step other than Wait comes and collects every
 * delay on the way.
 */
#include "ui/close_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Recorder {
  int firstPasses = 0;
  int stopChats = 0;
  bool connected = false;
  bool transfersOpenAndStay = false;
  // The postfix decrement reports busy while the count is still above zero. A count of 9 gives
  // nine busy answers and then false from then on.
  int mailBusyPasses = 0;  // the mail worker stays busy this many more passes
  bool mailStuck = false;  // the mail worker never ends
  std::vector<std::string> steps;  // "quit" and "stop" in the order they ran

  CloseActions Actions() {
    CloseActions actions;
    actions.keepOpenForTransfers = [this] { return transfersOpenAndStay; };
    actions.quitting = [this] { steps.push_back("quit"); };
    // The test toggles these fields between passes, and the callbacks read them on each call.
    actions.stopChat = [this] {
      ++stopChats;
      steps.push_back("stop");
      // The first call reports the connection that was there and clears it, so any later call
      // returns false.
      bool was = connected;
      connected = false;
      return was;
    };
    actions.firstPass = [this] { ++firstPasses; };
    // These names are what stillBusy reports. The chat session is never busy, and mail follows
    // mailStuck or the countdown.
    actions.participants = {
        {"chat session", [] { return false; }},
        {"mail", [this] { return mailStuck || mailBusyPasses-- > 0; }},
    };
    return actions;
  }
};

// Runs passes until the window is destroyed; returns the waits in between.
std::vector<unsigned> RunToEnd(CloseSequence& close, CloseDecision* last) {
  std::vector<unsigned> waits;
  // The cap of 100 passes makes a sequence that never ends fail the test instead of hanging it.
  for (int pass = 0; pass < 100; ++pass) {
    CloseDecision decision = close.Pass();
    if (decision.step != CloseStep::Wait) {
      *last = decision;
      return waits;
    }
    waits.push_back(decision.delayMs);
  }
  ADD_FAILURE() << "the close never ended";
  return waits;
}

TEST(CloseSequence, AllIdleDestroysOnTheSecondPass) {
  Recorder r;
  CloseSequence close(r.Actions());
  CloseDecision last;
  // When nothing is busy, one 100 ms wait comes before Destroy, and the counter ends at 2.
  EXPECT_EQ(RunToEnd(close, &last), (std::vector<unsigned>{100}));
  EXPECT_EQ(last.step, CloseStep::Destroy);
  EXPECT_TRUE(last.stillBusy.empty());
  EXPECT_EQ(r.firstPasses, 1);
  EXPECT_EQ(r.stopChats, 1);
  EXPECT_EQ(close.Counter(), 2u);
}

TEST(CloseSequence, AWorkerThatEndsLateIsWaitedFor) {
  Recorder r;
  r.mailBusyPasses = 9;
  CloseSequence close(r.Actions());
  CloseDecision last;
  std::vector<unsigned> waits = RunToEnd(close, &last);
  // The first seven waits are 100 ms each. After that the wait doubles from 128, which covers the
  // nine busy answers.
  EXPECT_EQ(waits, (std::vector<unsigned>{100, 100, 100, 100, 100, 100, 100, 128, 256}));
  EXPECT_EQ(last.step, CloseStep::Destroy);
  EXPECT_TRUE(last.stillBusy.empty());
}

TEST(CloseSequence, AStuckWorkerEndsTheWaitAt8192AndIsNamed) {
  Recorder r;
  r.mailStuck = true;
  CloseSequence close(r.Actions());
  CloseDecision last;
  std::vector<unsigned> waits = RunToEnd(close, &last);
  EXPECT_EQ(close.Counter(), 8192u);
  EXPECT_EQ(last.step, CloseStep::Destroy);
  EXPECT_EQ(last.stillBusy, (std::vector<std::string>{"mail"}));
  unsigned total = 0;
  for (unsigned w : waits) total += w;
  EXPECT_EQ(waits.size(), 13u);
  // There are seven waits of 100 ms and six doubling waits from 128 to 4096: 700 + 8064 = 8764 ms,
  // after which the counter stands at 8192.
  EXPECT_EQ(total, 7u * 100 + 128 + 256 + 512 + 1024 + 2048 + 4096);  // about nine seconds
  EXPECT_EQ(r.firstPasses, 1);
}

TEST(CloseSequence, DisconnectFirstEndsTheConnectionAndWaitsHalfASecond) {
  Recorder r;
  r.connected = true;
  CloseSequence close(r.Actions());
  close.SetDisconnectFirst(true);
  // With a live connection, the first pass only disconnects. It returns kDisconnectWaitMs, has not
  // run firstPass and is not yet Closing.
  CloseDecision first = close.Pass();
  EXPECT_EQ(first.step, CloseStep::Wait);
  EXPECT_EQ(first.delayMs, kDisconnectWaitMs);
  EXPECT_EQ(r.firstPasses, 0);
  EXPECT_FALSE(close.Closing());
  CloseDecision last;
  EXPECT_EQ(RunToEnd(close, &last), (std::vector<unsigned>{100}));
  EXPECT_EQ(last.step, CloseStep::Destroy);
  EXPECT_EQ(r.firstPasses, 1);
}

TEST(CloseSequence, DisconnectFirstWithoutAConnectionGoesStraightOn) {
  Recorder r;
  CloseSequence close(r.Actions());
  close.SetDisconnectFirst(true);
  CloseDecision first = close.Pass();
  EXPECT_EQ(first.step, CloseStep::Wait);
  // With no connection to end, the first pass goes straight to the ordinary close with its 100 ms
  // wait.
  EXPECT_EQ(first.delayMs, 100u);
  EXPECT_EQ(r.firstPasses, 1);
}

// The quit macro goes once, before the connection first ends, however many
// passes the close takes.
TEST(CloseSequence, QuittingComesOnceBeforeTheConnectionEnds) {
  for (bool disconnectFirst : {true, false}) {
    SCOPED_TRACE(disconnectFirst);
    Recorder r;
    r.connected = true;
    r.mailBusyPasses = 3;
    CloseSequence close(r.Actions());
    close.SetDisconnectFirst(disconnectFirst);
    CloseDecision last;
    RunToEnd(close, &last);
    EXPECT_EQ(last.step, CloseStep::Destroy);
    ASSERT_FALSE(r.steps.empty());
    EXPECT_EQ(r.steps.front(), "quit");
    EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "quit"), 1);
  }
}

TEST(CloseSequence, OpenTransfersCanKeepTheProgramOpen) {
  Recorder r;
  r.transfersOpenAndStay = true;
  CloseSequence close(r.Actions());
  // StayOpen calls none of the actions. Once the transfers no longer hold the program, later
  // passes close normally.
  EXPECT_EQ(close.Pass().step, CloseStep::StayOpen);
  EXPECT_EQ(r.firstPasses, 0);
  EXPECT_TRUE(r.steps.empty());  // staying open is no quit
  EXPECT_FALSE(close.Closing());
  r.transfersOpenAndStay = false;
  CloseDecision last;
  RunToEnd(close, &last);
  EXPECT_EQ(last.step, CloseStep::Destroy);
}

}  // namespace
