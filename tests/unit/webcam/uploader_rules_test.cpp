// Beamor's decisions: the warning, the start-up calls and the layout around
// the picture.
#include <gtest/gtest.h>

#include <climits>

#include "webcam/uploader/uploader_rules.h"
#include "webcam/uploader/uploader_session.h"

namespace {

// Only "1", "2" and "-1" silence the warning. An empty value, "0", "abc" and "0x1" all leave it
// due.
TEST(UploaderStart, TheWarningFollowsRemind) {
  struct Case {
    const char* remind;
    bool due;
  } cases[] = {
      {"", true}, {"0", true}, {"1", false}, {"2", false}, {"-1", false}, {"abc", true}, {"0x1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(UploaderWarningDue(c.remind), c.due) << c.remind;
  EXPECT_STREQ(RemindValue(true), "1");
  EXPECT_STREQ(RemindValue(false), "0");
}

// The session's fields are u, t, r and y, in that order. Only "me" and "tok" reach the start-up
// calls. "Linux" and "1234" appear in none of them.
TEST(UploaderCalls, StartsUpInTheControlsOrder) {
  const UploaderSession session{"me", "tok", "Linux", "1234"};
  const std::vector<ControlCall> expected = {
      ControlCall::Number(8, 1), ControlCall::Text(17, "us"), ControlCall::Text(10, "me"),
      ControlCall::Text(11, "tok"), ControlCall::Number(13, 0),
  };
  EXPECT_EQ(UploaderStartupCalls(session), expected);
  EXPECT_EQ(UploaderOptionsCall(), ControlCall::Plain(14));
  // The property name is "BeamorUn" followed by the chat name.
  EXPECT_EQ(UploaderPropertyName("me"), "BeamorUnme");
}

// A 320x240 picture pushes the third rect out to 6+320=326 and 26+240=266. The client width is
// then 326+6=332. In the second case, width 0 is raised to 32 and INT64_MAX is cut to 2048. That
// gives 38, 2074 and a client width of 44.
TEST(UploaderLayout, FitsThePicture) {
  const UploaderControls now{{4, 4, 60, 20}, {64, 4, 120, 22}, {6, 26, 166, 146}};
  struct Case {
    int64_t width, height;
    UploaderLayout expected;
  } cases[] = {
      {320, 240, {{{4, 4, 60, 20}, {64, 4, 388, 22}, {6, 26, 326, 266}}, 332, 26 + 22 + 2 + 240}},
      {0, INT64_MAX, {{{4, 4, 60, 20}, {64, 4, 100, 22}, {6, 26, 38, 2074}}, 44, 26 + 22 + 2 + 2048}},
  };
  for (const auto& c : cases) EXPECT_EQ(UploaderLayoutForPicture(now, c.width, c.height), c.expected) << c.width;
}

}  // namespace
