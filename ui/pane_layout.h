#pragma once
// The stacking of the main window's five panes and the arithmetic that places
// them, the user-list column beside the chat display and the splitter.
#include <array>
#include <cstdint>

enum class Pane : int {
  Marquee = 1,      // the status ticker
  ChatWindow = 2,   // the chat display
  ToolBar = 3,
  InputLine = 4,
  UserButtons = 5,
};
inline constexpr int kPaneCount = 5;

// The panes from top to bottom.
using PaneOrder = std::array<Pane, kPaneCount>;

// [Options] LaySeq: five 3-bit fields, the top position in the lowest bits.
// Octal 54321: Marquee, Chat Window, Tool Bar, Input Line, User Buttons.
inline constexpr int32_t kDefaultLaySeq = 22737;
inline constexpr int32_t kLowestLaySeq = 5349;  // octal 12345
inline constexpr int kLayNumCount = 24;

// The name of a pane as the layout dialog lists it ("Chat Window" ...).
const char* PaneName(Pane pane);

// True when `laySeq` lies in the stored range and its five fields name each
// pane exactly once (the range alone admits duplicates and zeros).
bool IsValidLaySeq(int32_t laySeq);
// The order `laySeq` describes, or the default order when it is not valid.
PaneOrder PaneOrderOf(int32_t laySeq);
int32_t LaySeqOf(const PaneOrder& order);
// The older [Options] LayNum: 0..23 picks one of the orders of the first four
// panes in lexicographic order (0 the default), User Buttons staying last;
// anything else picks the default. Returns the LaySeq value.
int32_t LaySeqFromLayNum(int32_t layNum);
// The layout dialog's move: the pane at `position` changes place with its
// neighbour above (`up`) or below. False (nothing moves) at the ends.
bool MovePane(PaneOrder& order, int position, bool up);

struct LayoutRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const LayoutRect&) const = default;
};

// What the layout depends on. Heights are the panes' natural heights in
// pixels; a pane with height 0 takes no room (and no spacing).
struct LayoutInput {
  int width = 0;        // client area
  int height = 0;
  PaneOrder order = PaneOrderOf(kDefaultLaySeq);
  int lineSpace = 1;    // [Options] LineSpace, pixels between panes (0..16)
  int marqueeHeight = 0;
  int toolBarHeight = 0;
  int inputHeight = 0;
  int buttonsHeight = 0;
  bool fullScreen = false;      // [Options] FullScreen
  int frameWidth = 4;           // the system's sizing-frame width
  int frameHeight = 4;          // and height
  bool showUserList = true;     // [Options] ShowUserList
  int listWidth = 150;          // [Options] SplitterPosn: width of the list column
  bool listLeft = false;        // [Options] SplitterLeft: the column stands left of the display
  int upperListHeight = 0;      // [Options] SplitterHPos: the user list's share of the column (0: all)
  // The foot of the column under the lists: the "Ignore" button and the clock.
  int footRowHeight = 0;        // the height of one row
  int ignoreWidth = 0;          // the width the button needs for its caption
  int clockWidth = 0;           // the width the clock's text needs; 0: no clock is shown
  int footGap = 2;              // between the button and the clock in one row
};

struct Layout {
  // By pane (index = pane value - 1); empty for a pane that is not shown.
  std::array<LayoutRect, kPaneCount> panes{};
  LayoutRect userList;    // empty when the column is hidden
  LayoutRect secondList;  // under the user list (empty when it has no room)
  LayoutRect columnFoot;  // "Ignore" and the clock
  LayoutRect ignoreButton;
  LayoutRect clock;       // empty when no clock is shown
  LayoutRect splitter;    // the grip between the display and the column
  const LayoutRect& Of(Pane pane) const { return panes[static_cast<int>(pane) - 1]; }
};

// The list width the splitter may take in a client `width` wide: at least 0,
// and at most the width less one sizing frame, which stays free at the edge on
// the list's side so the grip can always be reached.
int ClampListWidth(int listWidth, int width, int frameWidth);
// The list width when the splitter grip's left edge is dragged to client
// x-coordinate `x`.
int ListWidthForSplitterAt(int x, const LayoutInput& input);

// Places every pane: stacked in `order` with `lineSpace` between shown panes;
// the chat display takes all height the others leave; the list column stands
// beside the display at the display's height. In full screen the tool bar
// and the button panes are hidden and a strip of at least 3 pixels (at least
// the sizing-frame height) stays free at the top. The column's foot holds the
// "Ignore" button and the clock side by side when both fit the column's
// width, else the clock in a row of its own under the button; neither
// reaches beyond the column, and they never overlap.
Layout ComputeLayout(const LayoutInput& input);
