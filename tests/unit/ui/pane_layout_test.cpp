/*
 * Checks how a LaySeq value maps to the top-to-bottom order of the five panes, how LayNum and the
 * layout dialog produce orders, and how ComputeLayout places the panes, the list column with its
 * splitter and the foot row. LaySeq is read as octal digits from the lowest up, one per position,
 * with Marquee as 1, Chat 2, Tool Bar 3, Input 4 and User Buttons 5. For example, octal 54312
 * gives Chat, Marquee, Tool Bar, Input, User Buttons. Window builds the shared input from which
 * the expected rectangles are traced.
 */
#include "ui/pane_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr Pane M = Pane::Marquee, C = Pane::ChatWindow, T = Pane::ToolBar, I = Pane::InputLine,
               U = Pane::UserButtons;

TEST(LaySeq, OnlyPermutationsOfTheFivePanesAreUsed) {
  struct Case {
    int32_t stored;
    PaneOrder order;
  } cases[] = {
      {kDefaultLaySeq, {M, C, T, I, U}},  // the default, octal 54321
      {0, {M, C, T, I, U}},
      {99999, {M, C, T, I, U}},
      {5349, {U, I, T, C, M}},                      // octal 12345
      {054312, {C, M, T, I, U}},
      {053421, {M, C, I, T, U}},
      {055555, {M, C, T, I, U}},                    // in range, every field the same pane
      {054320, {M, C, T, I, U}},                    // in range, a zero field
      {054361, {M, C, T, I, U}},                    // a field beyond the five panes
      {012344, {M, C, T, I, U}},                    // a duplicate in the lowest range
  };
  // A value is used only when its five digits are 1 to 5 each exactly once. Out-of-range values,
  // repeated digits and zero digits all give the default order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(PaneOrderOf(c.stored), c.order);
  }
  EXPECT_TRUE(IsValidLaySeq(kDefaultLaySeq));
  EXPECT_TRUE(IsValidLaySeq(054312));
  EXPECT_FALSE(IsValidLaySeq(055555));
  EXPECT_FALSE(IsValidLaySeq(054320));
}

TEST(LaySeq, OrderAndValueRoundTrip) {
  EXPECT_EQ(LaySeqOf({M, C, T, I, U}), kDefaultLaySeq);
  EXPECT_EQ(LaySeqOf({C, M, T, I, U}), 054312);
  // A valid value survives the trip to an order and back.
  EXPECT_EQ(LaySeqOf(PaneOrderOf(053214)), 053214);
}

// LayNum 0 to 23 picks one of the 24 orders of the first four panes, with User Buttons last in
// every case shown. Negative and larger numbers give the default.
TEST(LayNum, PicksTheOrdersOfTheFirstFourPanes) {
  struct Case {
    int32_t layNum;
    int32_t laySeq;
  } cases[] = {
      {0, 054321}, {1, 053421}, {2, 054231}, {6, 054312}, {23, 051234}, {24, 054321}, {-1, 054321}, {99, 054321},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layNum);
    EXPECT_EQ(LaySeqFromLayNum(c.layNum), c.laySeq);
    EXPECT_TRUE(IsValidLaySeq(LaySeqFromLayNum(c.layNum)));
    EXPECT_EQ(PaneOrderOf(LaySeqFromLayNum(c.layNum))[4], U);
  }
}

TEST(LayoutDialog, MovesAPaneUntilTheEnds) {
  PaneOrder order = PaneOrderOf(kDefaultLaySeq);
  // Moving the top pane up or the bottom pane down is refused and leaves the order unchanged. A
  // permitted move swaps the pane with its neighbour.
  EXPECT_FALSE(MovePane(order, 0, true));
  EXPECT_FALSE(MovePane(order, 4, false));
  EXPECT_EQ(order, (PaneOrder{M, C, T, I, U}));
  EXPECT_TRUE(MovePane(order, 1, true));
  EXPECT_EQ(order, (PaneOrder{C, M, T, I, U}));
  EXPECT_EQ(LaySeqOf(order), 054312);
  EXPECT_TRUE(MovePane(order, 3, false));
  EXPECT_EQ(order, (PaneOrder{C, M, T, U, I}));
}

// These are the fixed sizes the layout tests trace from: a 2-pixel gap between panes, a 150-pixel
// list column and a 4-pixel frame that is also the splitter's width.
LayoutInput Window(int width, int height, int32_t laySeq) {
  LayoutInput in;
  in.width = width;
  in.height = height;
  in.order = PaneOrderOf(laySeq);
  in.lineSpace = 2;
  in.marqueeHeight = 16;
  in.toolBarHeight = 24;
  in.inputHeight = 22;
  in.buttonsHeight = 0;  // no user buttons
  in.frameWidth = 4;
  in.frameHeight = 4;
  in.listWidth = 150;
  in.footRowHeight = 20;
  in.ignoreWidth = 60;
  return in;
}

TEST(Layout, StacksThePanesInTheStoredOrder) {
  struct Case {
    int32_t laySeq;
    int width, height;
    LayoutRect marquee, chat, toolBar, input;
  } cases[] = {
      // Marquee, Chat, Tool Bar, Input; the chat takes 400 - 16 - 24 - 22 - 3 * 2.
      {kDefaultLaySeq, 640, 400, {0, 0, 640, 16}, {0, 18, 486, 350}, {0, 352, 640, 376}, {0, 378, 640, 400}},
      // Chat first (LayNum 6).
      {054312, 640, 400, {0, 334, 640, 350}, {0, 0, 486, 332}, {0, 352, 640, 376}, {0, 378, 640, 400}},
      // Input line on top, chat last; a wider window.
      {052134, 1024, 300, {0, 50, 1024, 66}, {0, 68, 870, 300}, {0, 24, 1024, 48}, {0, 0, 1024, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.laySeq);
    Layout layout = ComputeLayout(Window(c.width, c.height, c.laySeq));
    EXPECT_EQ(layout.Of(M), c.marquee);
    EXPECT_EQ(layout.Of(C), c.chat);
    EXPECT_EQ(layout.Of(T), c.toolBar);
    EXPECT_EQ(layout.Of(I), c.input);
    EXPECT_TRUE(layout.Of(U).Empty());
    // The list column runs beside the chat from its top to its bottom and ends at the right edge,
    // with the splitter between them.
    EXPECT_EQ(layout.userList.top, c.chat.top);
    EXPECT_EQ(layout.columnFoot.bottom, c.chat.bottom);
    EXPECT_EQ(layout.userList.right, c.width);
    EXPECT_EQ(layout.splitter, (LayoutRect{c.chat.right, c.chat.top, c.chat.right + 4, c.chat.bottom}));
  }
}

TEST(Layout, AnInvalidLaySeqLaysOutTheDefault) {
  // An invalid value is laid out exactly like the default order.
  EXPECT_EQ(ComputeLayout(Window(640, 400, 055555)).panes, ComputeLayout(Window(640, 400, kDefaultLaySeq)).panes);
}

// In full screen the tool bar and buttons are dropped, and the top strip is the frame height but
// at least 3 pixels. So the marquee starts at 3 here and the chat at 3 + 16 + 2 = 21.
TEST(Layout, FullScreenHidesTheToolBarAndButtonsAndKeepsAStrip) {
  LayoutInput in = Window(640, 400, kDefaultLaySeq);
  in.buttonsHeight = 30;
  in.fullScreen = true;
  in.frameHeight = 2;  // the strip is never under 3 pixels
  Layout layout = ComputeLayout(in);
  EXPECT_TRUE(layout.Of(T).Empty());
  EXPECT_TRUE(layout.Of(U).Empty());
  EXPECT_EQ(layout.Of(M), (LayoutRect{0, 3, 640, 19}));
  EXPECT_EQ(layout.Of(C).top, 21);
  // Without the tool bar, the chat ends above the input and one gap: 400 - 22 - 2.
  EXPECT_EQ(layout.Of(C).bottom, 400 - 22 - 2);
  in.frameHeight = 6;
  EXPECT_EQ(ComputeLayout(in).Of(M).top, 6);
}

TEST(Layout, UserButtonsTakeTheirHeightWhenPresent) {
  LayoutInput in = Window(640, 400, kDefaultLaySeq);
  in.buttonsHeight = 30;
  Layout layout = ComputeLayout(in);
  EXPECT_EQ(layout.Of(U), (LayoutRect{0, 370, 640, 400}));
  // Five visible panes need four gaps, so the chat loses the buttons' 30 pixels plus one more gap.
  EXPECT_EQ(layout.Of(C).Height(), 400 - 16 - 24 - 22 - 30 - 4 * 2);
}

TEST(Layout, TheListColumnFollowsTheSplitterAndItsSide) {
  LayoutInput in = Window(640, 400, kDefaultLaySeq);
  in.listLeft = true;
  in.upperListHeight = 200;
  Layout layout = ComputeLayout(in);
  // With the list on the left and an upper height of 200, the user list takes 18 to 218. The
  // second list fills down to the 20-pixel foot row at 330 to 350, and the chat starts after the
  // 4-pixel splitter at 154.
  EXPECT_EQ(layout.userList, (LayoutRect{0, 18, 150, 218}));
  EXPECT_EQ(layout.secondList, (LayoutRect{0, 218, 150, 330}));
  EXPECT_EQ(layout.columnFoot, (LayoutRect{0, 330, 150, 350}));
  EXPECT_EQ(layout.splitter, (LayoutRect{150, 18, 154, 350}));
  EXPECT_EQ(layout.Of(C), (LayoutRect{154, 18, 640, 350}));

  in.showUserList = false;
  layout = ComputeLayout(in);
  EXPECT_TRUE(layout.userList.Empty());
  EXPECT_EQ(layout.Of(C), (LayoutRect{0, 18, 640, 350}));
}

TEST(Splitter, IsClampedToTheClientWidthWithOneFrameFree) {
  struct Case {
    int listWidth, width, expected;
  } cases[] = {{150, 640, 150}, {700, 640, 636}, {-5, 640, 0}, {100, 3, 0}, {636, 640, 636}};
  // The list width is kept between 0 and the client width less one frame, here 636. A window
  // narrower than a frame gives 0.
  for (const auto& c : cases) EXPECT_EQ(ClampListWidth(c.listWidth, c.width, 4), c.expected);

  LayoutInput in = Window(640, 400, kDefaultLaySeq);
  EXPECT_EQ(ListWidthForSplitterAt(400, in), 236);  // list on the right: 640 - 400 - 4
  // A splitter left of the window asks for a width over the limit, so it is clamped to 636.
  EXPECT_EQ(ListWidthForSplitterAt(-50, in), 636);
  in.listLeft = true;
  // With the list on the left, the splitter position is the list width itself.
  EXPECT_EQ(ListWidthForSplitterAt(400, in), 400);
  EXPECT_EQ(ListWidthForSplitterAt(900, in), 636);
  in.listWidth = 5000;
  // An oversized stored width is clamped by the layout as well.
  EXPECT_EQ(ComputeLayout(in).userList.Width(), 636);
}

// An empty rectangle overlaps nothing and counts as inside anything, so an absent clock passes
// both checks.
bool Overlap(const LayoutRect& a, const LayoutRect& b) {
  return !a.Empty() && !b.Empty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const LayoutRect& inner, const LayoutRect& outer) {
  return inner.Empty() || (inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
                            inner.bottom <= outer.bottom);
}

TEST(Layout, TheIgnoreButtonAndTheClockShareTheColumnFootWithoutOverlapping) {
  struct Case {
    const char* name;
    int width, height, listWidth;
    bool listLeft;
    int ignoreWidth, clockWidth;
    LayoutRect ignore, clock, userList;
  } cases[] = {
      // 1024 by 768 with the default column: the date clock does not fit beside
      // the button, so it gets a row of its own.
      {"1024x768", 1024, 712, 170, false, 80, 150, {854, 618, 934, 640}, {854, 640, 1024, 662}, {854, 18, 1024, 618}},
      {"a wide column", 1024, 712, 300, false, 80, 150, {724, 640, 804, 662}, {806, 640, 1024, 662},
       {724, 18, 1024, 640}},
      {"just wide enough", 1024, 712, 232, false, 80, 150, {792, 640, 872, 662}, {874, 640, 1024, 662},
       {792, 18, 1024, 640}},
      {"no clock", 1024, 712, 170, false, 80, 0, {854, 640, 934, 662}, {}, {854, 18, 1024, 640}},
      {"a narrow column", 1024, 712, 60, false, 80, 150, {964, 618, 1024, 640}, {964, 640, 1024, 662},
       {964, 18, 1024, 618}},
      {"the column on the left", 1280, 1000, 170, true, 80, 150, {0, 906, 80, 928}, {0, 928, 170, 950},
       {0, 18, 170, 906}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutInput in = Window(c.width, c.height, kDefaultLaySeq);
    in.listWidth = c.listWidth;
    in.listLeft = c.listLeft;
    in.footRowHeight = 22;
    in.ignoreWidth = c.ignoreWidth;
    in.clockWidth = c.clockWidth;
    const Layout layout = ComputeLayout(in);
    EXPECT_EQ(layout.ignoreButton, c.ignore);
    EXPECT_EQ(layout.clock, c.clock);
    EXPECT_EQ(layout.userList, c.userList);
    const LayoutRect column{layout.userList.left, layout.userList.top, layout.userList.right, layout.Of(C).bottom};
    EXPECT_TRUE(Inside(layout.ignoreButton, column));
    EXPECT_TRUE(Inside(layout.clock, column));
    EXPECT_FALSE(Overlap(layout.ignoreButton, layout.clock));
    EXPECT_FALSE(Overlap(layout.userList, layout.ignoreButton));
    EXPECT_FALSE(Overlap(layout.userList, layout.clock));
    if (c.listWidth >= std::max(c.ignoreWidth, c.clockWidth)) {  // room for each text: none is cut
      EXPECT_EQ(layout.ignoreButton.Width(), c.ignoreWidth);
      EXPECT_GE(layout.clock.Width(), c.clockWidth);
    }
  }
}

// At 100 by 30 the fixed panes alone exceed the window. Even so, the chat height stays at least 0
// and no pane reaches below the bottom edge.
TEST(Layout, ATinyWindowGivesTheChatNoNegativeHeight) {
  Layout layout = ComputeLayout(Window(100, 30, kDefaultLaySeq));
  EXPECT_GE(layout.Of(C).Height(), 0);
  for (const LayoutRect& r : layout.panes) EXPECT_LE(r.bottom, 30);
}

}  // namespace
