/*
 * Tests AwayStatus against RecordingAwaySurroundings, which records each away request and lets a
 * test fail sends, disconnect, switch anonymous mode, or run code in the middle of a send or a
 * timer calculation. The table tests give the label and sent text for each status, holding
 * out-of-range values to 0 or 11. The fixture tests cover how Set sends under each AwaySend mode,
 * and which auto-away and resend timers Timers() reports. The remaining tests cover resets,
 * minimize and restore, and changes made from two threads, and check that the status and timers
 * stay consistent.
 */
#include "extras/away_status.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/extras/away_surroundings.h"

namespace {

// One minute in milliseconds, the unit the timer periods are compared in.
constexpr unsigned kMinute = 60000;

TEST(AwayTable, LabelsAndTheTextsSent) {
  struct Case {
    int status;
    const char* label;
    const char* text;
  } cases[] = {
      {0, "&0  Available", "  Available"},     {1, "&1  Be Right Back", "  Be Right Back"},
      {2, "&2  Busy", "  Busy"},               {3, "&3  Not at Home", "  Not at Home"},
      {4, "&4  Not at my Desk", "  Not at my Desk"},
      {5, "&5  Not in the Office", "  Not in the Office"},
      {6, "&6  On the Phone", "  On the Phone"}, {7, "&7  On Vacation", "  On Vacation"},
      {8, "&8  Out to Lunch", "  Out to Lunch"}, {9, "&9  Stepped Out", "  Stepped Out"},
      {10, "&?  Custom Message...", "gone fishing"}, {11, "Auto Away", "Auto Away"},
      {-4, "&0  Available", "  Available"},    {12, "Auto Away", "Auto Away"},
      {0x7FFFFFFF, "Auto Away", "Auto Away"},
  };
  // The rows -4, 12 and 0x7FFFFFFF show that statuses below 0 are treated as 0 and statuses above
  // 11 as Auto Away. Status 10 sends the custom text it is given.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_STREQ(AwayMenuLabel(c.status), c.label);
    EXPECT_EQ(AwayStatusText(c.status, "gone fishing"), c.text);
  }
}

TEST(AwayTable, TheCustomMessageKeepsOneLineOf200Characters) {
  // Only the text before the first line break is kept, for both CRLF and LF; it is then cut to 200
  // characters.
  EXPECT_EQ(AwayMessageToKeep("back at five\r\nreally"), "back at five");
  EXPECT_EQ(AwayMessageToKeep("lunch\nsoon"), "lunch");
  EXPECT_EQ(AwayMessageToKeep(std::string(250, 'x')), std::string(200, 'x'));
}

class AwayStatusTest : public ::testing::Test {
 protected:
  RecordingAwaySurroundings program_;
  AwayStatus away_{program_, false};
};

// Each row: a starting status (set without sending), then Set(status, mode);
// what went out and where the status stands.
TEST_F(AwayStatusTest, SetSendsAsTheModeSays) {
  struct Case {
    const char* what;
    int before;
    int status;
    AwaySend send;
    bool connected, anonymous;
    std::vector<SentAway> sent;
    int after;
  } cases[] = {
      {"forced", 0, 2, AwaySend::Always, true, false, {{"2", "  Busy"}}, 2},
      {"forced, the same status", 2, 2, AwaySend::Always, true, false, {{"2", "  Busy"}}, 2},
      {"changed", 0, 3, AwaySend::IfChanged, true, false, {{"3", "  Not at Home"}}, 3},
      {"unchanged", 3, 3, AwaySend::IfChanged, true, false, {}, 3},
      {"never", 4, 0, AwaySend::Never, true, false, {}, 0},
      {"back", 4, 0, AwaySend::IfChanged, true, false, {{"0", "  Available"}}, 0},
      {"held to 11", 0, 40, AwaySend::Always, true, false, {{"11", "Auto Away"}}, 11},
      {"held to 0", 5, -1, AwaySend::IfChanged, true, false, {{"0", "  Available"}}, 0},
      {"disconnected: not sent, stays 0", 0, 2, AwaySend::Always, false, false, {}, 0},
      {"disconnected while away: drops to 0", 6, 9, AwaySend::Always, false, false, {}, 0},
      {"anonymous: a status is ignored", 0, 2, AwaySend::Always, true, true, {}, 0},
      {"anonymous: 0 still goes", 7, 0, AwaySend::Always, true, true, {{"0", "  Available"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAwaySurroundings program;
    AwayStatus away(program, false);
    // Each case builds its own recorder and status. The starting status is set with Never while
    // connected and not anonymous, so nothing is recorded before the change under test.
    away.Set(c.before, AwaySend::Never);
    program.connected = c.connected;
    program.anonymous = c.anonymous;
    // Example: "held to 0" starts at 5 and sets -1 with IfChanged. The -1 becomes 0, which differs
    // from 5, so Available is sent.
    away.Set(c.status, c.send);
    EXPECT_EQ(program.sent, c.sent);
    EXPECT_EQ(away.Status(), c.after);
  }
}

TEST_F(AwayStatusTest, ChoosingAStatusWhileDisconnectedFailsAndLeavesZero) {
  program_.connected = false;
  away_.Set(2, AwaySend::Always);
  // attempts counts the try even though the disconnected connection refuses it.
  EXPECT_EQ(program_.attempts, 1) << "the send is tried and fails";
  EXPECT_TRUE(program_.sent.empty());
  EXPECT_EQ(away_.Status(), 0);
  // A status that could not be sent leaves neither timer running.
  const AwayTimerPlan plan = away_.Timers();
  EXPECT_FALSE(plan.autoAway.run);
  EXPECT_FALSE(plan.resend.run);
}

TEST_F(AwayStatusTest, AFailedSendStopsBothTimersAndDropsToZero) {
  // The first number is the AutoAway wait and the second the ResendAway period, both in minutes.
  program_.minutes = {15, 5};
  away_.ConnectionStarted();
  away_.Set(2, AwaySend::Always);
  ASSERT_TRUE(away_.Timers().resend.run);
  program_.failSends = true;
  // The resend fails, so, as with a disconnected send, the status drops to 0 and both timers stop.
  away_.ResendTick();
  EXPECT_EQ(away_.Status(), 0);
  EXPECT_FALSE(away_.Timers().autoAway.run);
  EXPECT_FALSE(away_.Timers().resend.run);
}

TEST_F(AwayStatusTest, TheCustomMessageIsSentMacroExpanded) {
  // The real macro expander replaces <me> with the recorder's chatName, "tester".
  program_.awayMessage = "ask <me> later";
  away_.Set(10, AwaySend::Always);
  ASSERT_EQ(program_.sent.size(), 1u);
  EXPECT_EQ(program_.sent[0], (SentAway{"10", "ask tester later"}));
}

TEST_F(AwayStatusTest, AnExpansionThatFailsSendsTheTextAsItIs) {
  program_.awayMessage = "back when %ASK%";  // the question box is cancelled
  away_.Set(10, AwaySend::Always);
  ASSERT_EQ(program_.sent.size(), 1u);
  // When expansion fails, the unexpanded text is what goes out.
  EXPECT_EQ(program_.sent[0].text, "back when %ASK%");
}

TEST_F(AwayStatusTest, AnonymousModeSendsNoAwayStatusAgain) {
  program_.minutes = {15, 5};
  away_.Set(2, AwaySend::Always);
  program_.anonymous = true;
  // Once anonymous mode is on, neither the resend tick nor an explicit Send adds a request, and
  // status 2 is kept rather than dropped to 0.
  away_.ResendTick();
  away_.Send();
  EXPECT_EQ(program_.sent.size(), 1u);
  EXPECT_EQ(away_.Status(), 2);
}

// Which timers run after each step, for the settings of each row.
TEST_F(AwayStatusTest, TimersFollowTheStatusAndTheSettings) {
  struct Case {
    const char* what;
    AwayMinutes minutes;
    bool connected;
    int status;             // chosen (forced) after the connection started
    unsigned autoAwayMs;    // 0: not running
    unsigned resendMs;
  } cases[] = {
      {"available", {15, 5}, true, 0, 15 * kMinute, 0},
      {"away with resend", {15, 5}, true, 2, 0, 5 * kMinute},
      {"away without resend", {15, 0}, true, 2, 0, 0},
      {"AutoAway 0: no resend whatever ResendAway says", {0, 5}, true, 2, 0, 0},
      {"AutoAway 0: no automatic away", {0, 5}, true, 0, 0, 0},
      {"disconnected", {15, 5}, false, 0, 0, 0},
      {"negative settings", {-1, -1}, true, 0, 0, 0},
      {"a huge AutoAway is held", {0x7FFFFFFF, 1}, true, 0, 35791u * kMinute, 0},
      {"a huge ResendAway is held", {1, 0x7FFFFFFF}, true, 3, 0, 35791u * kMinute},
  };
  // The limit is 35791 minutes, because 35791 × 60000 = 2,147,460,000 still fits in a signed
  // 32-bit int, while 35792 × 60000 = 2,147,520,000 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAwaySurroundings program;
    program.minutes = c.minutes;
    program.connected = c.connected;
    AwayStatus away(program, false);
    // Disconnected rows skip ConnectionStarted, and their forced Set fails, leaving status 0.
    if (c.connected) away.ConnectionStarted();
    away.Set(c.status, AwaySend::Always);
    const AwayTimerPlan plan = away.Timers();
    // A stopped timer counts as period 0, so one number covers both whether it runs and its
    // period.
    EXPECT_EQ(plan.autoAway.run ? plan.autoAway.periodMs : 0, c.autoAwayMs);
    EXPECT_EQ(plan.resend.run ? plan.resend.periodMs : 0, c.resendMs);
  }
}

TEST_F(AwayStatusTest, TheAutomaticAwayAndTheResend) {
  program_.minutes = {1, 3};
  away_.ConnectionStarted();
  ASSERT_TRUE(away_.Timers().autoAway.run);
  // The auto-away tick forces status 11 and sends it. From then on only the resend timer runs,
  // with ResendAway's 3 minutes.
  away_.AutoAwayTick();
  ASSERT_EQ(program_.sent.size(), 1u);
  EXPECT_EQ(program_.sent.back(), (SentAway{"11", "Auto Away"}));
  EXPECT_EQ(away_.Status(), 11);
  EXPECT_FALSE(away_.Timers().autoAway.run);
  EXPECT_TRUE(away_.Timers().resend.run);
  EXPECT_EQ(away_.Timers().resend.periodMs, 3 * kMinute);

  // Each resend tick repeats the current status request.
  away_.ResendTick();
  ASSERT_EQ(program_.sent.size(), 2u);
  EXPECT_EQ(program_.sent.back(), (SentAway{"11", "Auto Away"}));

  away_.ConnectionEnded();
  EXPECT_FALSE(away_.Timers().autoAway.run);
  EXPECT_FALSE(away_.Timers().resend.run);
}

TEST_F(AwayStatusTest, EachReturnToAvailableRestartsTheWait) {
  away_.ConnectionStarted();
  // starts counts how often the auto-away wait has been started. A new value makes the window
  // restart its countdown even while the timer is already running, as AppliedTimer::Follow shows.
  const unsigned first = away_.Timers().autoAway.starts;
  away_.ChatTextGoingOut();  // typing while available: nothing sent, a new wait
  EXPECT_TRUE(program_.sent.empty());
  EXPECT_NE(away_.Timers().autoAway.starts, first);
  EXPECT_TRUE(away_.Timers().autoAway.run);
}

TEST_F(AwayStatusTest, TheResets) {
  struct Case {
    const char* what;
    void (AwayStatus::*reset)();
    std::vector<SentAway> sent;
  } cases[] = {
      {"chat text going out", &AwayStatus::ChatTextGoingOut, {{"0", "  Available"}}},
      {"a room entered", &AwayStatus::RoomEntered, {}},
      {"start-up", &AwayStatus::StartUp, {{"0", "  Available"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAwaySurroundings program;
    program.minutes = {15, 5};
    AwayStatus away(program, false);
    away.ConnectionStarted();
    away.Set(6, AwaySend::Always);
    // Clearing the record after the forced Set leaves only what the reset itself sends.
    // ChatTextGoingOut and StartUp send Available, while RoomEntered resets without sending.
    program.sent.clear();
    (away.*c.reset)();
    EXPECT_EQ(away.Status(), 0);
    EXPECT_EQ(program.sent, c.sent);
    EXPECT_TRUE(away.Timers().autoAway.run);
    EXPECT_FALSE(away.Timers().resend.run);
  }
}

TEST_F(AwayStatusTest, MinimizeAndRestore) {
  struct Case {
    const char* what;
    bool awayWhenMinimized;
    int before;
    int whileMinimized;  // chosen while the window is minimized; -1: nothing
    int minimized;       // the status once minimized
    int restored;        // the status once restored
    std::vector<SentAway> sent;
  } cases[] = {
      {"available: Busy, then back", true, 0, -1, 2, 0, {{"2", "  Busy"}, {"0", "  Available"}}},
      {"already away: left alone both ways", true, 5, -1, 5, 5, {}},
      {"switch off: nothing", false, 0, -1, 0, 0, {}},
      {"changed while minimized: still back to 0", true, 0, 7, 2, 0,
       {{"2", "  Busy"}, {"7", "  On Vacation"}, {"0", "  Available"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAwaySurroundings program;
    AwayStatus away(program, c.awayWhenMinimized);
    away.Set(c.before, AwaySend::Never);
    // With the switch on, minimizing from 0 sets Busy (2) and sends it; a status that is already
    // away is left alone.
    away.Minimized();
    EXPECT_EQ(away.Status(), c.minimized);
    if (c.whileMinimized >= 0) away.Set(c.whileMinimized, AwaySend::Always);
    // Restoring returns to 0 only when minimizing set the status, even if another status was
    // chosen in between.
    away.Restored();
    EXPECT_EQ(away.Status(), c.restored);
    away.Restored();  // a second restore changes nothing
    EXPECT_EQ(away.Status(), c.restored);
    EXPECT_EQ(program.sent, c.sent);
  }
}

TEST_F(AwayStatusTest, TheAwayWhenMinimizedSwitch) {
  away_.ToggleAwayWhenMinimized(true);
  EXPECT_TRUE(away_.AwayWhenMinimized());
  // The second argument decides whether the setting is stored. Toggle stores, and of the two Set
  // calls only the (true, true) one does, giving {true, true}.
  away_.SetAwayWhenMinimized(false, false);
  EXPECT_FALSE(away_.AwayWhenMinimized());
  away_.SetAwayWhenMinimized(true, true);
  EXPECT_EQ(program_.storedAwayMin, (std::vector<bool>{true, true})) << "stored only when asked";
  away_.Minimized();
  EXPECT_EQ(away_.Status(), 2);
}

TEST_F(AwayStatusTest, EveryChangeIsToldToTheWindow) {
  const int before = program_.changes;
  away_.Set(3, AwaySend::Never);
  // Changed() is called for a status set even with Never, and for a switch toggle too.
  EXPECT_GT(program_.changes, before);
  const int afterSet = program_.changes;
  away_.ToggleAwayWhenMinimized(false);
  EXPECT_GT(program_.changes, afterSet);
}

// A send's outcome belongs to the status it sent: when another thread set a
// newer status while the request was on its way, a failure does not drop the
// newer status to 0.
TEST_F(AwayStatusTest, ANewerStatusOutlivesAnOlderFailedSend) {
  program_.failSends = true;
  // duringSend fires once, in the middle of the failing send of 2, and sets 5 as another thread
  // would.
  program_.duringSend = [this] { away_.Set(5, AwaySend::Never); };
  away_.Set(2, AwaySend::Always);
  EXPECT_EQ(away_.Status(), 5);
}

// The connection ends on the session thread while the user-interface thread
// works out the timers of a change: the ended connection stops them, and the
// change does not start them again.
TEST_F(AwayStatusTest, TheConnectionEndingDuringAChangeLeavesTheTimersStopped) {
  struct Case {
    const char* what;
    int before;  // chosen (forced) while connected
    std::function<void(AwayStatus&)> change;
    int after;
  } cases[] = {
      {"back to available", 4, [](AwayStatus& away) { away.Set(0, AwaySend::Never); }, 0},
      {"a room entered", 4, [](AwayStatus& away) { away.RoomEntered(); }, 0},
      {"the resend", 4, [](AwayStatus& away) { away.ResendTick(); }, 4},
      {"available sent again", 0, [](AwayStatus& away) { away.Send(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAwaySurroundings program;
    program.minutes = {15, 5};
    AwayStatus away(program, false);
    away.ConnectionStarted();
    away.Set(c.before, AwaySend::Always);
    // duringMinutes fires the first time the status reads its minutes, which is while it works out
    // the timers for the change, and ends the connection at that point.
    program.duringMinutes = [&away] { away.ConnectionEnded(); };
    c.change(away);
    // std::exchange empties the hook when it runs, so an empty function shows that ConnectionEnded
    // really ran inside the change.
    EXPECT_FALSE(program.duringMinutes) << "the connection ended";
    EXPECT_FALSE(away.Timers().autoAway.run);
    EXPECT_FALSE(away.Timers().resend.run);
    EXPECT_EQ(away.Status(), c.after);
  }
}

// The user-interface thread and the session thread change the status, and the
// session thread connects and disconnects, at once; the state stays whole
// (ThreadSanitizer watches the accesses), and once the connection has ended
// no change starts a timer.
TEST(AwayStatusThreads, ChangesFromTwoThreads) {
  RecordingAwaySurroundings program;
  program.minutes = {15, 5};
  program.connected = false;  // no request recording across threads
  // The switch is on, so Minimized and Restored change the status as well.
  AwayStatus away(program, true);
  // Both threads wait on go, so their loops overlap as much as possible.
  std::atomic<bool> go{false};
  std::thread session([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
      away.ConnectionStarted();
      away.RoomEntered();
      (void)away.Timers();
      away.ConnectionEnded();
    }
  });
  go = true;
  for (int i = 0; i < 2000; ++i) {
    // i % 12 walks every status from 0 to 11, and Never keeps sends out of the recorder.
    away.Set(i % 12, AwaySend::Never);
    away.Minimized();
    away.Restored();
    away.ResendTick();
    (void)away.Status();
  }
  session.join();
  // The last session step ended the connection, so RoomEntered resets to 0 and must not start a
  // timer.
  away.RoomEntered();
  EXPECT_EQ(away.Status(), 0);
  EXPECT_FALSE(away.Timers().autoAway.run);
  EXPECT_FALSE(away.Timers().resend.run);
}

}  // namespace
