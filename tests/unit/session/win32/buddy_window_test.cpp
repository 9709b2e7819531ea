// The buddy window in-process under Wine: rows from the display list,
// presence from another thread, the mode boxes and the buttons.
#include "session/win32/buddy_window.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/app_record.h"
#include "core/settings.h"
#include "session/buddy_list.h"
#include "session/buddy_presence.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Opens the buddy window on a three-buddy group with two of the buddies present. The window gets
// the message and go-to actions but no invite action; those actions record the names they are
// called with.
class BuddyWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    buddies_.SetFilePath(dir_.File("T_buddy.INI"));
    buddies_.AddAccountGroup("Friends:chatty,pagey,quiet");
    buddies_.Presence("chatty", 1, kPresenceChat | kPresenceMessenger);
    buddies_.Presence("pagey", 1, kPresencePager | kPresenceMessenger);
    BuddyWindowActions actions;
    actions.privateMessage = [this](const std::string& name) { messaged_.push_back(name); };
    actions.goTo = [this](const std::string& name) { wentTo_.push_back(name); };
    window_ = OpenBuddyWindow(host_.Handle(), buddies_, "Me_Myself", actions);
    ASSERT_NE(window_, nullptr);
    list_ = GetDlgItem(window_, kBuddyListId);
    // The rows arrive as window messages, so they are pumped before each test looks.
    PumpMessages();
  }
  void TearDown() override {
    // Closing must leave no buddy window behind, or the next test's OpenBuddyWindow would reuse
    // it.
    CloseBuddyWindow();
    PumpMessages();
    EXPECT_EQ(BuddyWindow(), nullptr);
    AppTest::TearDown();
  }
  // Pumps until the list shows exactly these rows, in this order, because updates reach the list
  // only through the message loop.
  bool Shows(const Names& rows) {
    return PumpUntil([&] { return ListTexts(list_) == rows; });
  }
  void Click(int id) {
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window_, id)));
  }
  // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand as a user's click
  // would send it.
  void Select(int row) {
    SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(kBuddyListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list_));
  }
  std::string Title() const {
    char text[128] = {};
    GetWindowTextA(window_, text, sizeof text);
    return text;
  }

  HostWindow host_;
  BuddyList buddies_;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  Names messaged_, wentTo_;
};

TEST_F(BuddyWindowTest, RowsShowPresenceMarkersAndNames) {
  EXPECT_EQ(Title(), "Me_Myself's Buddys");
  EXPECT_TRUE(Shows({"C--Y chatty", "-P-Y pagey", "---Y quiet"}));
  // A second open returns the same window and retitles it for the new name.
  EXPECT_EQ(OpenBuddyWindow(host_.Handle(), buddies_, "Other", {}), window_);  // one window at a time
  EXPECT_EQ(Title(), "Other's Buddys");
  RetitleBuddyWindow("Me_Myself");
  EXPECT_EQ(Title(), "Me_Myself's Buddys");
}

TEST_F(BuddyWindowTest, PresenceFromTheSessionThread) {
  // Presence changes made on another thread show up only once the window's messages are pumped.
  // Status 0 clears chatty's markers, and an unknown name is added as a new row at the end.
  std::thread session([&] {
    buddies_.Presence("quiet", 1, kPresenceGames | kPresenceMessenger);
    buddies_.Presence("chatty", 0, kPresenceChat | kPresenceMessenger);
    buddies_.Presence("newbud", 2, kPresenceChat | kPresencePager | kPresenceMessenger);
  });
  session.join();
  EXPECT_TRUE(Shows({"---- chatty", "-P-Y pagey", "--GY quiet", "CP-Y newbud"}));
}

TEST_F(BuddyWindowTest, ModeBoxesFilterAndAreSaved) {
  ASSERT_EQ(buddies_.ShowMode(), kDefaultShowBuddyMode);
  for (int id : {kBuddyPagerId, kBuddyChatId, kBuddyOfflineId, kBuddyGamesId})
    EXPECT_EQ(IsDlgButtonChecked(window_, id), BST_CHECKED);
  // Each mode box toggles one bit of ShowBuddyMode. The bit filters the rows at once and is
  // written both to the ini file and to App().options.
  Click(kBuddyPagerId);
  EXPECT_TRUE(Shows({"C--Y chatty", "---Y quiet"}));
  EXPECT_EQ(IsDlgButtonChecked(window_, kBuddyPagerId), BST_UNCHECKED);
  EXPECT_EQ(ReadIniInt("Options", "ShowBuddyMode", -1), kDefaultShowBuddyMode & ~kShowPager);
  EXPECT_EQ(App().options.ShowBuddyMode, kDefaultShowBuddyMode & ~kShowPager);
  Click(kBuddyChatId);
  Click(kBuddyGamesId);
  EXPECT_TRUE(Shows({"---Y quiet"}));  // offline alone: buddies without presence
  Click(kBuddyOfflineId);
  EXPECT_TRUE(Shows({}));  // all four off: nobody
}

TEST_F(BuddyWindowTest, ButtonsActOnTheSelectedBuddy) {
  ASSERT_TRUE(Shows({"C--Y chatty", "-P-Y pagey", "---Y quiet"}));
  // Delete and the other buddy buttons wait for a selection. Row 1 is pagey.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, kBuddyDeleteId)));  // nothing selected
  Select(1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, kBuddyDeleteId)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, kBuddyMessageId)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, kBuddyInviteId)));  // no invite action given
  Click(kBuddyMessageId);
  Click(kBuddyGoToId);
  EXPECT_EQ(messaged_, Names{"pagey"});
  EXPECT_EQ(wentTo_, Names{"pagey"});

  {
    // A No to the confirmation keeps the buddy.
    ScriptedAnswers answers({platform::Answer::No});
    Click(kBuddyDeleteId);
    EXPECT_EQ(answers.Questions().size(), 1u);
    EXPECT_TRUE(buddies_.IsBuddy("pagey"));
  }
  ScriptedAnswers answers({platform::Answer::Yes});
  Click(kBuddyDeleteId);
  EXPECT_FALSE(buddies_.IsBuddy("pagey"));
  EXPECT_TRUE(Shows({"C--Y chatty", "---Y quiet"}));
  // The buddy file is rewritten with the buddies that remain, numbered again from 0.
  EXPECT_EQ(dir_.Read("T_buddy.INI"), "[buddy]\r\n0=chatty\r\n1=quiet\r\n\r\n");
}

TEST_F(BuddyWindowTest, PlacementIsKept) {
  // Closing stores the placement as the values MoveWindow was given, and reopening restores them.
  MoveWindow(window_, 40, 50, 260, 330, TRUE);
  CloseBuddyWindow();
  EXPECT_EQ(ReadIniString("Placement", "BuddyList", ""), "40,50,260,330,1");
  window_ = OpenBuddyWindow(host_.Handle(), buddies_, "Me_Myself", {});
  RECT r;
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 260);
}

}  // namespace
