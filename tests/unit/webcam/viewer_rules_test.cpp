// Lumeni's decisions: the check boxes at start, the connect calls, the status
// log, the control's events, the layout around the picture and the zoom.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "webcam/viewer/status_log.h"
#include "webcam/viewer/viewer_events.h"
#include "webcam/viewer/viewer_session.h"

namespace {

// The table shows e values "22", "2" and "9" checking the adult box, while "15", "1x" and a
// missing e leave it clear. Connecting as a user takes both t and u: t alone or u alone is not
// enough.
TEST(ViewerStart, ChecksTheBoxesFromTheCommandLine) {
  struct Case {
    const char* line;
    bool adult;
    bool asUser;  // "Connect Anonymously" enabled (and unchecked)
  } cases[] = {
      {R"(g="Al" e="22")", true, false},
      {R"(e="2")", true, false},
      {R"(e="9" t="tok" u="me")", true, true},
      {R"(e="15" t="tok" u="me")", false, true},
      {R"(e="1x" t="tok")", false, false},
      {R"(u="me")", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    const ViewerSession session = ParseViewerCommandLine(c.line);
    EXPECT_EQ(AdultContentAtStart(session), c.adult) << c.line;
    EXPECT_EQ(CanConnectAsUser(session), c.asUser) << c.line;
  }
}

TEST(ViewerCalls, ConnectsInTheControlsOrder) {
  const ViewerSession session{"22", "Al", "Linux:1", "tok", "me"};
  const std::vector<ControlCall> asUser = {
      ControlCall::Number(8, 1),         ControlCall::Number(12, 22),     ControlCall::Text(24, "us"),
      ControlCall::Text(10, "me"),       ControlCall::Text(16, "Linux:1"), ControlCall::Text(14, "Al"),
      ControlCall::Text(17, "tok"),      ControlCall::Plain(19),
  };
  // The flags are passed as true, false here. The call numbers and their order never change
  // between the two runs.
  EXPECT_EQ(ViewerConnectCalls(session, true, false), asUser);
  const std::vector<ControlCall> anonymous = {
      ControlCall::Number(8, 1),    ControlCall::Number(12, 15),      ControlCall::Text(24, "us"),
      ControlCall::Text(10, ""),    ControlCall::Text(16, "Linux:1"), ControlCall::Text(14, "Al"),
      ControlCall::Text(17, ""),    ControlCall::Plain(19),
  };
  // With the flags false, true, call 12 gets 15 instead of the session's 22, and the name and
  // token go out empty. Room and target stay as they were.
  EXPECT_EQ(ViewerConnectCalls(session, false, true), anonymous);
  EXPECT_EQ(ViewerStopCall(), ControlCall::Plain(20));
}

// Add's second argument marks a passing line, which the next Add replaces instead of keeping. Each
// line ends in "\r\n" and the newest comes first.
TEST(ViewerStatusLog, KeepsFiftyLinesNewestFirst) {
  StatusLog log;
  log.Add(kViewerReadyLine, true);
  EXPECT_EQ(log.Text(), "Ready\r\n");
  log.Add("Connecting", false);  // replaces the passing line
  EXPECT_EQ(log.Text(), "Connecting\r\n");
  log.Add("Receiving Images", false);
  EXPECT_EQ(log.Text(), "Receiving Images\r\nConnecting\r\n");
  // This adds 48 lines, i from 3 to 50, on top of the two kept so far, making exactly 50.
  for (int i = 3; i <= 50; ++i) log.Add("line " + std::to_string(i), false);
  EXPECT_EQ(log.Count(), 50u);
  EXPECT_TRUE(log.Text().ends_with("Receiving Images\r\nConnecting\r\n"));
  // The line pushed out is "Connecting", the oldest, so "Receiving Images" is now last.
  log.Add("line 51", false);  // the 51st line pushes the oldest out
  EXPECT_EQ(log.Count(), 50u);
  EXPECT_TRUE(log.Text().starts_with("line 51\r\nline 50\r\n"));
  EXPECT_TRUE(log.Text().ends_with("line 3\r\nReceiving Images\r\n"));
}

TEST(ViewerStatusLog, CutsLongLines) {
  StatusLog log;
  log.Add(std::string(600, 'a'), false);
  // Of the 600 characters, 490 are kept before the line break.
  EXPECT_EQ(log.Text(), std::string(490, 'a') + "\r\n");
}

// Code 1 alone releases the view and code 2 alone presses it. Codes 2 and 6 show the picture. Any
// unlisted code, negative or LONG_MAX included, gives "Connection code N" with all three flags
// false.
TEST(ViewerEvents, StateCodesGiveLinesAndTheDialogsState) {
  struct Case {
    long code;
    std::string line;
    bool release, press, picture;
  } cases[] = {
      {1, "Not Connected", true, false, false},        {2, "Connecting", false, true, true},
      {3, "Disconnecting", false, false, false},       {4, "Waiting for access", false, false, false},
      {6, "Receiving Images", false, false, true},     {8, "Remote Paused", false, false, false},
      {9, "Waiting for reconnect", false, false, false}, {15, "Max Audience limit", false, false, false},
      {5, "Connection code 5", false, false, false},   {-7, "Connection code -7", false, false, false},
      {LONG_MAX, "Connection code " + std::to_string(LONG_MAX), false, false, false},
  };
  for (const auto& c : cases) {
    const ViewerStateEffect effect = ViewerStateChange(c.code);
    EXPECT_EQ(effect.line, c.line) << c.code;
    EXPECT_EQ(effect.releaseView, c.release) << c.code;
    EXPECT_EQ(effect.pressView, c.press) << c.code;
    EXPECT_EQ(effect.showPicture, c.picture) << c.code;
  }
  EXPECT_EQ(ViewerErrorLine(11), "Invalid Token");
  EXPECT_EQ(ViewerErrorLine(15), "They said NO");
  // Only error codes 11 and 15 produce a line. Others, including 1, 12 and -11, produce none.
  for (long other : {0L, 1L, 12L, -11L}) EXPECT_FALSE(ViewerErrorLine(other)) << other;
}

TEST(ViewerEvents, PictureTimeInLocalTimeOrNone) {
  std::tm time{};
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 7;
  time.tm_min = 8;
  time.tm_sec = 9;
  // tm_mon counts from 0, so 2 prints as 03. The first argument chooses a colon or a space after
  // "Image time".
  EXPECT_EQ(ImageTimeLine(true, time), "Image time:2024/03/05 07:08:09");
  EXPECT_EQ(ImageTimeLine(false, time), "Image time 2024/03/05 07:08:09");
  // With no time, only the prefix and its colon remain.
  EXPECT_EQ(ImageTimeLine(true, std::nullopt), "Image time:");

  // 2023-11-14 22:13:20 UTC: whatever the zone, the year, month and seconds.
  const auto local = LocalPictureTime(1700000000);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->tm_year + 1900, 2023);
  EXPECT_EQ(local->tm_mon + 1, 11);
  EXPECT_EQ(local->tm_sec, 20);
  // Times that cannot be shown as such a date give none instead of garbage.
  for (int64_t bad : {int64_t{-1}, int64_t{INT32_MIN}, int64_t{253402300800}, INT64_MAX, INT64_MIN})
    EXPECT_FALSE(LocalPictureTime(bad)) << bad;
}

ViewerControls DialogAsDesigned() {
  ViewerControls c;
  c.log = {7, 5, 180, 60};
  c.adult = {7, 70, 120, 84};
  c.anonymous = {7, 88, 150, 102};
  c.picture = {7, 65, 180, 200};
  c.target = {7, 205, 100, 222};
  c.view = {105, 205, 180, 227};
  return c;
}

// The picture grows to 640x480 from its corner at 7,65. The log and both check boxes stretch to
// its right edge at 647. Target and view keep their x positions and heights but move below the
// picture. The client area is the picture width plus 210 wide, and the view's bottom plus 5 high.
TEST(ViewerLayout, FitsThePicture) {
  const ViewerLayout layout = ViewerLayoutForPicture(DialogAsDesigned(), 640, 480);
  const ViewerControls& c = layout.controls;
  EXPECT_EQ(c.log, (ClientRect{7, 5, 647, 60}));
  EXPECT_EQ(c.adult, (ClientRect{7, 70, 647, 84}));
  EXPECT_EQ(c.anonymous, (ClientRect{7, 88, 647, 102}));
  EXPECT_EQ(c.picture, (ClientRect{7, 65, 647, 545}));
  EXPECT_EQ(c.target, (ClientRect{7, 548, 100, 565}));
  EXPECT_EQ(c.view, (ClientRect{105, 568, 180, 590}));
  EXPECT_EQ(layout.clientWidth, 640 + 2 * 105);
  EXPECT_EQ(layout.clientHeight, 590 + 5);
}

// Each side is held between 32 and 2048. Zero and negatives give 32, huge values give 2048. 1<<32
// gives 2048, which shows the value is not cut to 32 bits before it is bounded.
TEST(ViewerLayout, BoundsThePicturesSize) {
  struct Case {
    int64_t width, height;
    int shownWidth, shownHeight;
  } cases[] = {
      {0, 0, 32, 32},          {-640, -480, 32, 32},     {100000, 480, 2048, 480},
      {INT64_MAX, INT64_MIN, 2048, 32}, {int64_t{1} << 32, 480, 2048, 480}, {320, 240, 320, 240},
  };
  for (const auto& c : cases) {
    const ViewerLayout layout = ViewerLayoutForPicture(DialogAsDesigned(), c.width, c.height);
    EXPECT_EQ(layout.controls.picture.Width(), c.shownWidth) << c.width;
    EXPECT_EQ(layout.controls.picture.Height(), c.shownHeight) << c.height;
    EXPECT_EQ(layout.clientWidth, c.shownWidth + 210) << c.width;
  }
}

// For 640x480, -1 needs x below 640/3 and y below 480/3: 213,159 counts but 214 or y=160 does not.
// +1 needs x above 2*640/3=426.67 and y of at least 320. A point at x=640 or beyond lies outside
// the picture and gives 0.
TEST(ViewerZoom, ThirdsOfThePictureStepTheZoom) {
  struct Case {
    int x, y;
    int change;
  } cases[] = {
      {320, 240, 0},   // the centre
      {0, 0, -1},      {213, 159, -1},  {214, 100, 0},  {100, 160, 0},  // top-left third and its edges
      {639, 479, 1},   {427, 320, 1},   {426, 400, 0},  {500, 319, 0},  // bottom-right third and its edges
      {600, 10, 0},    {10, 470, 0},                                    // the other corners
      {640, 479, 0},   {-1, -1, 0},     {700, 500, 0},                  // outside the picture
  };
  for (const auto& c : cases) EXPECT_EQ(ZoomChangeAt(c.x, c.y, 640, 480), c.change) << c.x << "," << c.y;
  // A point near INT_MAX must still land in the bottom-right third.
  EXPECT_EQ(ZoomChangeAt(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX), 1);
}

// The new step is current plus change, held to 0..4. So 9-1 gives 4, -3+1 gives 0, and LONG_MAX+1
// gives 4. The step always goes out as call 28.
TEST(ViewerZoom, StepsStayWithinZeroToFour) {
  struct Case {
    long current;
    int change;
    long step;
  } cases[] = {
      {2, 1, 3}, {2, -1, 1}, {4, 1, 4}, {0, -1, 0}, {9, -1, 4}, {-3, 1, 0}, {LONG_MAX, 1, 4}, {LONG_MIN, -1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ViewerZoomCall(c.current, c.change), ControlCall::Number(28, c.step)) << c.current << c.change;
}

}  // namespace
