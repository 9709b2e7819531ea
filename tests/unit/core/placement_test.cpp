/*
 * Checks the saved window placement: left, top, width, height and show state, written as text
 * separated by commas. ParsePlacement accepts exactly five integers. ClampToWorkArea puts the
 * corner back on a screen area, and KeepShowable replaces a show state or size that would hide the
 * window. A placement read from the settings gets both fixes.
 */
#include "core/placement.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "tests/support/app_fixture.h"

namespace {

// A missing field, a sixth number, trailing letters or a value too large each reject the whole
// text.
TEST(Placement, ParsesFiveNumbersAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    Placement expected;
  } cases[] = {
      {"0,0,652,400,3", true, {0, 0, 652, 400, 3}},
      {"-8, -8 ,1040,784,1", true, {-8, -8, 1040, 784, 1}},
      {"10,20,30,40", false, {}},
      {"10,20,30,40,1,9", false, {}},
      {"10,20,x,40,1", false, {}},
      {"10,,30,40,1", false, {}},
      {"", false, {}},
      {"1,2,3,4,5trailing", false, {}},
      {"99999999999999,0,1,1,1", false, {}},
  };
  for (const auto& c : cases) {
    auto p = ParsePlacement(c.text);
    ASSERT_EQ(p.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(FormatPlacement(*p), FormatPlacement(c.expected)) << c.text;
    }
  }
}

// A corner past the right or bottom edge moves 64 pixels inside it, so 2000 becomes 1024 - 64 =
// 960. One before the left or top edge moves onto that edge.
TEST(Placement, KeepsTheCornerOnTheWorkArea) {
  const ScreenRect area{0, 0, 1024, 738};
  struct Case {
    long left, top, wantLeft, wantTop;
  } cases[] = {
      {100, 50, 100, 50},     // inside: unchanged
      {2000, 50, 960, 50},    // beyond the right side: 64 pixels inside it
      {-300, 50, 0, 50},      // before the left side: onto it
      {100, 900, 100, 674},   // below the bottom
      {100, -40, 100, 0},     // above the top
      {1024, 738, 1024, 738}, // exactly on the edge stays
  };
  for (const auto& c : cases) {
    Placement p = ClampToWorkArea(Placement{c.left, c.top, 400, 300, 1}, area);
    EXPECT_EQ(p.left, c.wantLeft) << c.left << "," << c.top;
    EXPECT_EQ(p.top, c.wantTop) << c.left << "," << c.top;
    EXPECT_EQ(p.width, 400);
  }
  Placement offset = ClampToWorkArea(Placement{-5000, 10, 1, 1, 1}, ScreenRect{1280, 0, 2560, 1024});
  EXPECT_EQ(offset.left, 1280) << "a work area on a second monitor";
}

// Show states 1 to 3 stay, and any other becomes 1. A width or height of 0 or less becomes 64.
TEST(Placement, ADamagedValueCannotHideTheWindow) {
  struct Case {
    Placement stored;
    Placement expected;
  } cases[] = {
      {{10, 20, 400, 300, 1}, {10, 20, 400, 300, 1}},
      {{10, 20, 400, 300, 2}, {10, 20, 400, 300, 2}},  // minimised stays
      {{10, 20, 400, 300, 3}, {10, 20, 400, 300, 3}},
      {{10, 20, 400, 300, 0}, {10, 20, 400, 300, 1}},  // hidden becomes normal
      {{10, 20, 400, 300, -7}, {10, 20, 400, 300, 1}},
      {{10, 20, 400, 300, 11}, {10, 20, 400, 300, 1}},
      {{10, 20, 0, -5, 1}, {10, 20, 64, 64, 1}},       // no size to grab
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPlacement(KeepShowable(c.stored)), FormatPlacement(c.expected)) << FormatPlacement(c.stored);
  }
}

using PlacementStore = AppTest;

TEST_F(PlacementStore, RoundTripsThroughTheSettings) {
  ASSERT_TRUE(WritePlacement("Main", Placement{12, 34, 652, 400, 3}));
  EXPECT_EQ(ReadIniString("Placement", "Main", ""), "12,34,652,400,3");
  auto p = ReadPlacement("Main", ScreenRect{0, 0, 800, 600});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->show, 3);
  // Against an 800-wide area, left 5000 becomes 800 - 64 = 736, the zero size becomes 64 by 64,
  // and show 0 becomes 1.
  WriteIniString("Placement", "Main", "5000,10,0,0,0");
  p = ReadPlacement("Main", ScreenRect{0, 0, 800, 600});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(FormatPlacement(*p), "736,10,64,64,1") << "hidden, off the screen and without a size";
  WriteIniString("Placement", "Main", "garbage");
  // Unparsable text and a missing key both give no placement.
  EXPECT_FALSE(ReadPlacement("Main", ScreenRect{0, 0, 800, 600}).has_value());
  EXPECT_FALSE(ReadPlacement("Nowhere", ScreenRect{0, 0, 800, 600}).has_value());
}

}  // namespace
