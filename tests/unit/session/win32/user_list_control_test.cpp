// The user-list pane in-process under Wine: rows read back from the real list
// box, changes from another thread, a steady view, and the owner drawing.
#include "session/win32/user_list_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "session/buddy_list.h"
#include "session/user_list.h"
#include "session/user_row_look.h"
#include "session/win32/user_row_paint.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Exercises the user-list pane that CreateUserListControl builds over a UserList and a BuddyList.
// The tests read back rows, scroll position, selection, posted messages and painted pixels from
// the real list box. The pane follows the UserList on its own. Shows pumps messages until the rows
// match, while RefreshUserList updates the list box at once where a test needs an exact view.
// SetUp sets the own name and the buddies before the pane is created, and TearDown destroys the
// pane and drains its messages.
class UserListControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserListOptions options;
    options.ownName = "me";
    users_.SetOptions(options);
    users_.SetBuddies(&buddies_);
    pane_ = CreateUserListControl(host_.Handle(), kPaneId, users_, &buddies_);
    ASSERT_NE(pane_, nullptr);
    MoveWindow(pane_, 0, 0, 200, 300, TRUE);
    list_ = UserListBox(pane_);
    ASSERT_NE(list_, nullptr);
    // Drains the messages queued while the pane was created and sized.
    PumpMessages();
  }
  void TearDown() override {
    if (pane_) DestroyWindow(pane_);
    PumpMessages();
  }
  // Waits until the list box shows the list's rows.
  bool Shows(const Names& names) {
    // Compares what the list box actually shows after each pump, not what the UserList holds.
    return PumpUntil([&] { return ListTexts(list_) == names; });
  }
  // Zero-pads to three digits so that text order matches number order: user007 comes before
  // user010, which comes before user100.
  static Names Numbered(int count) {
    Names names;
    for (int i = 0; i < count; ++i) names.push_back("user" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") +
                                                    std::to_string(i));
    return names;
  }
  static std::vector<RoomMember> Members(const Names& names) {
    std::vector<RoomMember> members;
    for (const std::string& name : names) members.push_back({name, 0});
    return members;
  }
  int Top() const { return static_cast<int>(SendMessageA(list_, LB_GETTOPINDEX, 0, 0)); }
  // Takes the row rectangle, forces a full repaint, then samples the pixel at x halfway down the
  // row.
  COLORREF PixelOfRow(int row, int x) {
    RECT r{};
    SendMessageA(list_, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    InvalidateRect(list_, nullptr, TRUE);
    UpdateWindow(list_);
    HDC dc = GetDC(list_);
    COLORREF colour = GetPixel(dc, x, (r.top + r.bottom) / 2);
    ReleaseDC(list_, dc);
    return colour;
  }

  static constexpr int kPaneId = 4711;
  HostWindow host_;
  BuddyList buddies_;
  UserList users_;
  HWND pane_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(UserListControlTest, RowsAreTheUsersNames) {
  users_.EnterRoom(Members({"zoe", "Adam", "me", "bob"}));
  EXPECT_TRUE(Shows({"Adam", "bob", "me", "zoe"}));
  users_.AddUser("Carl", kArriveTimeKnown);
  // Removing zoe with true drops her row. "Carl" is sorted in without regard to case.
  users_.RemoveUser("zoe", true);
  EXPECT_TRUE(Shows({"Adam", "bob", "Carl", "me"}));
  users_.RemoveUser("bob", false);  // ignored: gone from the rows
  EXPECT_TRUE(Shows({"Adam", "Carl", "me"}));
  users_.Clear();
  EXPECT_TRUE(Shows({}));
  EXPECT_EQ(UserListStatusText(pane_), "0 Users");
}

TEST_F(UserListControlTest, FollowsChangesFromTheSessionThread) {
  Names names = Numbered(150);
  std::thread session([&] {
    users_.EnterRoom(Members({"me"}));
    for (const std::string& name : names) users_.AddUser(name, kArriveTimeKnown);
    // Removes every third name (indexes 0, 3, 6 and so on), then notes activity for all 150 names,
    // removed ones included.
    for (int i = 0; i < 150; i += 3) users_.RemoveUser(names[static_cast<size_t>(i)], true);
    for (int i = 0; i < 150; ++i) users_.NoteActivity(names[static_cast<size_t>(i)], std::nullopt);
  });
  Names expected = {"me"};
  for (int i = 0; i < 150; ++i)
    if (i % 3) expected.push_back(names[static_cast<size_t>(i)]);
  std::sort(expected.begin(), expected.end(), NameLess);
  bool shown = Shows(expected);
  session.join();
  // The first wait can end before the thread finishes, so a second wait after join must succeed.
  EXPECT_TRUE(shown || Shows(expected));
}

TEST_F(UserListControlTest, ViewStaysWhereItWasWhenRowsAboveChange) {
  users_.EnterRoom(Members(Numbered(100)));
  ASSERT_TRUE(Shows(Numbered(100)));
  SendMessageA(list_, LB_SETTOPINDEX, 50, 0);
  ASSERT_EQ(Top(), 50);
  users_.RemoveUser("user010", true);  // above the view
  RefreshUserList(pane_);
  // One row removed above the view moves the top index from 50 to 49, so user050 stays the top
  // row.
  EXPECT_EQ(Top(), 49);
  EXPECT_EQ(ListTexts(list_)[static_cast<size_t>(Top())], "user050");
  users_.AddUser("aaa_first", kArriveTimeKnown);  // above the view again
  RefreshUserList(pane_);
  // A name sorted before all others pushes the top index back up by one, keeping user050 on top.
  EXPECT_EQ(ListTexts(list_)[static_cast<size_t>(Top())], "user050");
  users_.RemoveUser("user099", true);  // below: nothing moves
  RefreshUserList(pane_);
  EXPECT_EQ(ListTexts(list_)[static_cast<size_t>(Top())], "user050");
}

TEST_F(UserListControlTest, RoomEntryCentresTheOwnRow) {
  Names names = Numbered(200);
  // Renaming "user000" to "user099" as "aser…" puts 100 names before "me" and 100 after it, so
  // "me" is row 100 of 201.
  for (size_t i = 0; i < 100; ++i) names[i][0] = 'a';  // half before "me", half after
  names.push_back("me");
  users_.EnterRoom(Members(names));
  RefreshUserList(pane_);
  int own = static_cast<int>(SendMessageA(list_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>("me")));
  ASSERT_GT(own, 0);
  RECT client;
  GetClientRect(list_, &client);
  int rowHeight = static_cast<int>(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0));
  // Counts the rows that fit in the client area; "me" must fall inside them, within one row of the
  // middle.
  int visible = client.bottom / rowHeight;
  EXPECT_GT(own, Top());
  EXPECT_LT(own, Top() + visible);
  EXPECT_NEAR(own - Top(), visible / 2, 1);
}

TEST_F(UserListControlTest, SelectionIsKeptAndReported) {
  users_.EnterRoom(Members({"anna", "bert", "carl"}));
  ASSERT_TRUE(Shows({"anna", "bert", "carl"}));
  EXPECT_EQ(UserListStatusText(pane_), "3 Users");
  // The pane's notices go to the host, so clearing first makes the selection notice the first one
  // recorded.
  host_.ClearMessages();
  // A click selects the row: the list box reports the change to the pane.
  RECT r{};
  SendMessageA(list_, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, (r.top + r.bottom) / 2));
  SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(40, (r.top + r.bottom) / 2));
  PumpMessages(20);
  EXPECT_EQ(SelectedUserName(pane_), "bert");
  EXPECT_EQ(UserListStatusText(pane_), "bert");  // no times known yet
  auto messages = host_.AppMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].message, static_cast<UINT>(kUserListSelected));
  EXPECT_EQ(messages[0].wParam, static_cast<WPARAM>(kPaneId));
  // The notice carries the pane's control id in wParam and the selected row index in lParam.
  EXPECT_EQ(messages[0].lParam, 1);

  users_.AddUser("aaron", kArriveTimeKnown);  // a row above the selection
  users_.NoteActivity("bert", kBitOther);
  RefreshUserList(pane_);
  // Adding "aaron" moves bert to row 2, but the selection stays with the name.
  EXPECT_EQ(SelectedUserName(pane_), "bert");
  // Once activity is noted, the status shows bert's idle time instead of the bare name.
  EXPECT_EQ(UserListStatusText(pane_).rfind("idle 00:00:0", 0), 0u);
  users_.RemoveUser("bert", true);
  RefreshUserList(pane_);
  // Removing the selected user clears the selection, and the status falls back to the user count,
  // 3.
  EXPECT_EQ(SelectedUserName(pane_), "");
  EXPECT_EQ(UserListStatusText(pane_), "3 Users");

  host_.ClearMessages();
  // Reuses row 1's rectangle, which now holds "anna". The double-click posts kUserListOpened
  // somewhere among the host's messages.
  SendMessageA(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, (r.top + r.bottom) / 2));
  SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(40, (r.top + r.bottom) / 2));
  PumpMessages(20);
  bool opened = false;
  for (const PostedMessage& m : host_.AppMessages()) opened = opened || m.message == kUserListOpened;
  EXPECT_TRUE(opened);
}

TEST_F(UserListControlTest, OwnerDrawingPaintsHighlightsAndBars) {
  buddies_.AddAccountGroup("G:pal");
  UserListLook look;
  look.clientId = true;
  look.textColour = 0x000000;
  look.backColour = 0xFFFFFF;
  SetUserListLook(pane_, look);
  users_.EnterRoom({{"pal", 0}, {"plain", 0}, {"webcam", kArriveWebcam}, {"zz_corvelle", 0}});
  users_.NoteActivity("zz_corvelle", kBitCorvelle);
  users_.NoteActivity("webcam", kBitYChat);
  ASSERT_TRUE(Shows({"pal", "plain", "webcam", "zz_corvelle"}));
  RefreshUserList(pane_);
  // Clears the selection so that no row is painted in selection colours.
  SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);

  // Past the name's end the row shows its background.
  EXPECT_EQ(PixelOfRow(0, 190), kDefaultHighlightColours.background);  // a buddy, highlighted
  EXPECT_EQ(PixelOfRow(1, 190), 0xFFFFFFu);
  EXPECT_EQ(PixelOfRow(2, 0), 0x0000FFu);  // the webcam user's red bar
  EXPECT_EQ(PixelOfRow(2, 2), BarColour(ClientBar::Purple));  // the client bar one pixel further right
  EXPECT_EQ(PixelOfRow(3, 2), BarColour(ClientBar::Cyan));

  // A highlight mark on "plain" gives it the same background as a buddy.
  users_.UserMarks("plain", 1, kMarkHighlight);  // a temporary friend
  RefreshUserList(pane_);
  EXPECT_EQ(PixelOfRow(1, 190), kDefaultHighlightColours.background);
  // With buddy highlighting off, pal is painted on the plain white background.
  look.hiliteBuddies = false;
  SetUserListLook(pane_, look);
  EXPECT_EQ(PixelOfRow(0, 190), 0xFFFFFFu);
}

TEST_F(UserListControlTest, ItemHeightFollowsTheFont) {
  // A negative height asks for a character height of 20 pixels. The pane passes the font on to its
  // list box.
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SendMessageA(pane_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  HDC dc = GetDC(list_);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(list_, dc);
  // The row height comes from the font's tmHeight, measured with the font selected into the list
  // box's own DC.
  EXPECT_EQ(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0), UserRowHeight(tm.tmHeight));
  // The pane is destroyed before the font is deleted, because the list box was given that font.
  // pane_ is cleared so TearDown skips it.
  DestroyWindow(pane_);
  pane_ = nullptr;
  DeleteObject(font);
}

}  // namespace
