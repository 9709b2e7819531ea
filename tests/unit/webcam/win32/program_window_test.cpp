// The webcam programs' system menu entries, on a real window under Wine.
#include "webcam/common/win32/program_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webcam/common/program_info.h"

namespace {

class ProgramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // WS_SYSMENU gives the window a system menu for AddProgramMenu to extend and for Items to
    // read.
    window_ = CreateWindowExA(0, "STATIC", "Lumeni", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(window_);
  }
  void TearDown() override { DestroyWindow(window_); }

  // The system menu's items: "-" for a separator, "* " before a checked item.
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    // With FALSE, GetSystemMenu returns the window's own copy of the menu, which is where the
    // added items live.
    HMENU menu = GetSystemMenu(window_, FALSE);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[128] = "";
      MENUITEMINFOA item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
      item.dwTypeData = text;
      // The buffer holds chars, so its byte size equals the character count that cch asks for.
      item.cch = sizeof text;
      GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item);
      items.push_back((item.fType & MFT_SEPARATOR) ? "-" : ((item.fState & MFS_CHECKED) ? "* " : "") + std::string(text));
    }
    return items;
  }
  bool TopMost() const { return (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

  HWND window_ = nullptr;
};

TEST_F(ProgramWindowTest, AddsStayOnTopAndAboutBeforeTheLastItem) {
  const std::vector<std::string> before = Items();
  ASSERT_FALSE(before.empty());
  AddProgramMenu(window_, "Lumeni");
  // The expected menu is every item but the last, then the four added entries, then the last item
  // again. Stay On Top starts checked, and the window is made topmost to match.
  std::vector<std::string> expected(before.begin(), before.end() - 1);
  for (const char* added : {"* Stay On Top", "-", "About Lumeni", "-"}) expected.push_back(added);
  expected.push_back(before.back());
  EXPECT_EQ(Items(), expected);
  EXPECT_TRUE(TopMost());
}

TEST_F(ProgramWindowTest, StayOnTopToggles) {
  AddProgramMenu(window_, "Beamor");
  EXPECT_TRUE(OnProgramMenu(window_, kMenuStayOnTop, "Beamor"));
  EXPECT_FALSE(TopMost());
  // Stay On Top sits fifth from the end: it, a separator, About, a separator, then the last item.
  EXPECT_EQ(Items()[Items().size() - 5], "Stay On Top");
  EXPECT_TRUE(OnProgramMenu(window_, kMenuStayOnTop | 0x3, "Beamor"));  // the low bits are the system's
  EXPECT_TRUE(TopMost());
  EXPECT_EQ(Items()[Items().size() - 5], "* Stay On Top");
  // A system command the program does not own, such as SC_MOVE, returns false.
  EXPECT_FALSE(OnProgramMenu(window_, SC_MOVE, "Beamor"));
}

// GetClientRect's rect starts at 0,0, so right and bottom are the client width and height. They
// must equal the sizes asked for, not the outer window's.
TEST_F(ProgramWindowTest, SizesTheClientArea) {
  SizeClientArea(window_, 654, 601);
  RECT client{};
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, 654);
  EXPECT_EQ(client.bottom, 601);
}

}  // namespace
