/*
 * Checks that FormatWindowText and FormatItemText write printf-style output into a window's text
 * and into a child control found by its id. A message-only parent is used, so no display is
 * needed. The fixture creates that parent and one static child with id kItem, and destroying the
 * parent in TearDown also destroys the child.
 */
#include "core/format_window_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string TextOf(HWND window) {
  // The buffer holds at most 255 characters plus the terminator, so longer texts come back cut;
  // LongTextIsNotCut reads into a larger buffer of its own.
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A message-only parent (no display needed) with one static control.
class WindowTextTest : public ::testing::Test {
 protected:
  static constexpr int kItem = 1001;
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    // Win32 takes a child's id through the HMENU parameter; FormatItemText later finds the control
    // by this id.
    item_ = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kItem)), nullptr, nullptr);
    ASSERT_NE(item_, nullptr);
  }
  void TearDown() override {
    if (parent_) DestroyWindow(parent_);
  }
  HWND parent_ = nullptr;
  HWND item_ = nullptr;
};

TEST_F(WindowTextTest, FormatsIntoTheWindow) {
  EXPECT_TRUE(FormatWindowText(parent_, "%s has %03d new %s", "Ann", 7, "messages"));
  EXPECT_EQ(TextOf(parent_), "Ann has 007 new messages");
  EXPECT_TRUE(FormatWindowText(parent_, ""));
  EXPECT_EQ(TextOf(parent_), "");
}

TEST_F(WindowTextTest, FormatsIntoADialogItem) {
  EXPECT_TRUE(FormatItemText(parent_, kItem, "%02u:%02u:%02u", 9u, 5u, 0u));
  EXPECT_EQ(TextOf(item_), "09:05:00");
  EXPECT_FALSE(FormatItemText(parent_, kItem + 1, "%d", 1));  // no such item
}

TEST_F(WindowTextTest, LongTextIsNotCut) {
  // 2000 characters plus the bar, 2001 in all, is far beyond TextOf's 256-byte buffer, so a match
  // proves the whole formatted text reached the window.
  std::string longText(2000, 'x');
  EXPECT_TRUE(FormatWindowText(parent_, "%s|", longText.c_str()));
  char text[4096] = {};
  GetWindowTextA(parent_, text, sizeof text);
  EXPECT_EQ(std::string(text), longText + "|");
}

}  // namespace
