/*
 * Turns the stored LaySeq and LayNum values into pane orders and back, and computes the main
 * window's pixel rectangles. LaySeq packs one pane value per 3-bit field, with the top position in
 * the lowest bits. PaneOrderOf, LaySeqOf and MovePane work on the unpacked PaneOrder the dialog
 * edits. ComputeLayout makes two passes over the order: the first sums the fixed heights and
 * counts the shown panes, the second stacks the rectangles. It then cuts the list column, the
 * splitter grip and the column's foot out of the chat display's rectangle.
 */
#include "ui/pane_layout.h"

#include <algorithm>

namespace {

constexpr int kFieldBits = 3;
constexpr int32_t kFieldMask = 7;
constexpr int kFullScreenStrip = 3;

// Position 0 is the lowest field: in the default, octal 54321, position 0 reads 1 (Marquee) and
// position 4 reads 5 (User Buttons).
int Field(int32_t laySeq, int position) { return (laySeq >> (position * kFieldBits)) & kFieldMask; }

bool PaneShownIn(Pane pane, bool fullScreen) {
  return !fullScreen || (pane != Pane::ToolBar && pane != Pane::UserButtons);
}

int NaturalHeight(Pane pane, const LayoutInput& in) {
  switch (pane) {
    case Pane::Marquee: return in.marqueeHeight;
    case Pane::ToolBar: return in.toolBarHeight;
    case Pane::InputLine: return in.inputHeight;
    case Pane::UserButtons: return in.buttonsHeight;
    case Pane::ChatWindow: break;
  }
  return 0;
}

// The foot of the list column: one row when the button and the clock fit side
// by side, else two (the clock under the button).
void PlaceColumnFoot(const LayoutInput& in, const LayoutRect& column, Layout& layout) {
  const bool clock = in.clockWidth > 0;
  // Example: a 150-pixel column with a 60-pixel button, gap 2 and an 80-pixel clock needs 142 and
  // fits in one row; a 100-pixel clock needs 162 and drops to a second row.
  const bool oneRow = !clock || in.ignoreWidth + in.footGap + in.clockWidth <= column.Width();
  const int rows = oneRow ? 1 : 2;
  const int foot = std::min(in.footRowHeight * rows, column.Height());
  const LayoutRect area{column.left, column.bottom - foot, column.right, column.bottom};
  layout.columnFoot = area;
  const int firstRowBottom = std::min(area.top + in.footRowHeight, area.bottom);
  const int buttonRight = column.left + std::clamp(in.ignoreWidth, 0, column.Width());
  layout.ignoreButton = {area.left, area.top, buttonRight, firstRowBottom};
  if (!clock) return;
  if (oneRow)
    layout.clock = {std::min(buttonRight + in.footGap, area.right), area.top, area.right, firstRowBottom};
  else
    layout.clock = {area.left, firstRowBottom, area.right, area.bottom};
}

}  // namespace

const char* PaneName(Pane pane) {
  switch (pane) {
    case Pane::Marquee: return "Marquee";
    case Pane::ChatWindow: return "Chat Window";
    case Pane::ToolBar: return "Tool Bar";
    case Pane::InputLine: return "Input Line";
    case Pane::UserButtons: return "User Buttons";
  }
  return "";
}

bool IsValidLaySeq(int32_t laySeq) {
  if (laySeq < kLowestLaySeq || laySeq > kDefaultLaySeq) return false;
  unsigned seen = 0;
  for (int position = 0; position < kPaneCount; ++position) {
    int pane = Field(laySeq, position);
    // Example: octal 22345 (9445) lies in range, but read from the lowest field it gives 5, 4, 3,
    // 2, 2, and the `seen` mask rejects the second 2; a field of 0, 6 or 7 fails the 1..5 test.
    if (pane < 1 || pane > kPaneCount || (seen & (1u << pane))) return false;
    seen |= 1u << pane;
  }
  return true;
}

PaneOrder PaneOrderOf(int32_t laySeq) {
  if (!IsValidLaySeq(laySeq)) laySeq = kDefaultLaySeq;
  PaneOrder order{};
  for (int position = 0; position < kPaneCount; ++position) order[position] = static_cast<Pane>(Field(laySeq, position));
  return order;
}

int32_t LaySeqOf(const PaneOrder& order) {
  int32_t laySeq = 0;
  for (int position = 0; position < kPaneCount; ++position)
    laySeq |= static_cast<int32_t>(order[position]) << (position * kFieldBits);
  return laySeq;
}

int32_t LaySeqFromLayNum(int32_t layNum) {
  if (layNum < 0 || layNum >= kLayNumCount) return kDefaultLaySeq;
  std::array<Pane, 4> firstFour = {Pane::Marquee, Pane::ChatWindow, Pane::ToolBar, Pane::InputLine};
  // The array starts sorted by pane value, so each step yields the next order lexicographically:
  // layNum 1 gives Marquee, Chat Window, Input Line, Tool Bar, stored as octal 53421, and at most
  // 23 steps never wrap back to the start.
  for (int32_t i = 0; i < layNum; ++i) std::next_permutation(firstFour.begin(), firstFour.end());
  return LaySeqOf({firstFour[0], firstFour[1], firstFour[2], firstFour[3], Pane::UserButtons});
}

bool MovePane(PaneOrder& order, int position, bool up) {
  int other = up ? position - 1 : position + 1;
  if (position < 0 || position >= kPaneCount || other < 0 || other >= kPaneCount) return false;
  std::swap(order[position], order[other]);
  return true;
}

int ClampListWidth(int listWidth, int width, int frameWidth) {
  return std::clamp(listWidth, 0, std::max(0, width - frameWidth));
}

int ListWidthForSplitterAt(int x, const LayoutInput& in) {
  // Left of the display, the grip's left edge equals the list width; on the right, the column
  // begins one frame width after x: width 800, x 600 and frame 4 give 196.
  int listWidth = in.listLeft ? x : in.width - x - in.frameWidth;
  return ClampListWidth(listWidth, in.width, in.frameWidth);
}

Layout ComputeLayout(const LayoutInput& in) {
  Layout layout;
  const int top = in.fullScreen ? std::max(kFullScreenStrip, in.frameHeight) : 0;
  int fixed = 0;
  int shown = 0;
  for (Pane pane : in.order) {
    if (!PaneShownIn(pane, in.fullScreen)) continue;
    if (pane == Pane::ChatWindow) {
      ++shown;
    } else if (NaturalHeight(pane, in) > 0) {
      fixed += NaturalHeight(pane, in);
      ++shown;
    }
  }
  const int spacing = std::clamp(in.lineSpace, 0, 16);
  // Example: height 600 with marquee 20, tool bar 30, input 24, no buttons and spacing 1 shows
  // four panes with three gaps, so the chat display gets 600 - 74 - 3 = 523 pixels.
  const int chatHeight = std::max(0, in.height - top - fixed - spacing * std::max(0, shown - 1));

  int y = top;
  bool first = true;
  for (Pane pane : in.order) {
    if (!PaneShownIn(pane, in.fullScreen)) continue;
    int h = pane == Pane::ChatWindow ? chatHeight : NaturalHeight(pane, in);
    // A zero-height fixed pane is skipped before any spacing is added, which matches the first
    // pass's count; rectangles are clipped to the client height when the fixed panes overflow it.
    if (pane != Pane::ChatWindow && h <= 0) continue;
    if (!first) y += spacing;
    first = false;
    layout.panes[static_cast<int>(pane) - 1] = {0, std::min(y, in.height), in.width, std::min(y + h, in.height)};
    y += h;
  }

  LayoutRect& chat = layout.panes[static_cast<int>(Pane::ChatWindow) - 1];
  if (!in.showUserList || chat.Empty()) return layout;
  const int listWidth = ClampListWidth(in.listWidth, in.width, in.frameWidth);
  const int grip = std::min(in.frameWidth, in.width - listWidth);
  LayoutRect column;
  if (in.listLeft) {
    column = {0, chat.top, listWidth, chat.bottom};
    layout.splitter = {listWidth, chat.top, listWidth + grip, chat.bottom};
    chat.left = listWidth + grip;
  } else {
    column = {in.width - listWidth, chat.top, in.width, chat.bottom};
    layout.splitter = {column.left - grip, chat.top, column.left, chat.bottom};
    chat.right = column.left - grip;
  }
  PlaceColumnFoot(in, column, layout);
  const int listsBottom = layout.columnFoot.top;
  const int listsHeight = listsBottom - column.top;
  // An upper height of 0 or less gives the user list the whole column; the second list gets a
  // rectangle only when the user list leaves it room.
  int upper = in.upperListHeight <= 0 ? listsHeight : std::min(in.upperListHeight, listsHeight);
  layout.userList = {column.left, column.top, column.right, column.top + upper};
  if (upper < listsHeight) layout.secondList = {column.left, column.top + upper, column.right, listsBottom};
  return layout;
}
