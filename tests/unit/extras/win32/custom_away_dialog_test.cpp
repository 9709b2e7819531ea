// The custom away message dialog in-process under Wine, driven through its
// controls: what it shows, and what OK, a double click and Cancel choose.
#include "extras/win32/custom_away_dialog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/session/win32/window_test_support.h"

namespace {

// The history comes first and is deliberately unsorted, so a sorted list would fail the first
// test. The second value is the current message, which the first test expects shown in the edit.
const CustomAwayChoices kChoices = {{"gone fishing", "At Lunch", "sleeping"}, "back at five"};

// The list and the typed text share one combo box id, so this handle is the combo itself.
// GetComboBoxInfo below opens it up.
HWND ListOf(HWND dialog) { return GetDlgItem(dialog, kCustomAwayTextId); }

// Reads the combo's edit text. 512 bytes holds the 200 characters the typing test expects at most.
std::string EditText(HWND dialog) {
  char text[512] = {};
  GetDlgItemTextA(dialog, kCustomAwayTextId, text, sizeof text);
  return text;
}

// A double click on `row` of the list, as the mouse gives it to the list box.
void DoubleClickRow(HWND dialog, int row) {
  // The clicks go to the list box inside the combo, found through GetComboBoxInfo, because that is
  // the window a real mouse would hit.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(ListOf(dialog), &info));
  RECT rect{};
  ASSERT_NE(SendMessageA(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)),
            LB_ERR);
  // The point is four pixels in from the row's left edge, at its vertical middle, so it falls
  // inside that row's rectangle.
  const LPARAM at = MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2);
  // The messages follow what the mouse delivers for a double click: a press and release, then the
  // double-click message and its release.
  SendMessageA(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(info.hwndList, WM_LBUTTONUP, 0, at);
  SendMessageA(info.hwndList, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(info.hwndList, WM_LBUTTONUP, 0, at);
}

class CustomAwayDialogTest : public ::testing::Test {
 protected:
  // Each test gets its own owner window for the dialog.
  HostWindow host_;
};

TEST_F(CustomAwayDialogTest, ShowsTheHistoryAndTheCurrentMessage) {
  std::vector<std::string> rows;
  std::string shown;
  bool simple = false;
  DriveNextDialog([&](HWND dialog) {
    rows = ComboTexts(ListOf(dialog));
    shown = EditText(dialog);
    // The low two bits of a combo style select its kind. CBS_SIMPLE there means the list is always
    // shown, not dropped down.
    simple = (GetWindowLongA(ListOf(dialog), GWL_STYLE) & 3) == CBS_SIMPLE;
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  // Cancel makes the result test false, while OK yields the chosen text.
  EXPECT_FALSE(RunCustomAwayDialog(host_.Handle(), kChoices));
  EXPECT_EQ(rows, kChoices.history) << "in history order, not sorted";
  EXPECT_EQ(shown, "back at five");
  EXPECT_TRUE(simple) << "the list is shown open";
}

TEST_F(CustomAwayDialogTest, OkChoosesTheTypedText) {
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kCustomAwayTextId, "out with the dog");
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(RunCustomAwayDialog(host_.Handle(), kChoices), "out with the dog");
}

TEST_F(CustomAwayDialogTest, TypingStopsAt200Characters) {
  DriveNextDialog([&](HWND dialog) {
    HWND list = ListOf(dialog);
    SetDlgItemTextA(dialog, kCustomAwayTextId, "");
    SetFocus(list);
    // 230 characters are typed into whichever window holds the focus after the combo is focused.
    // Only the first 200 may survive.
    for (int i = 0; i < 230; ++i) SendMessageA(GetFocus(), WM_CHAR, 'q', 0);
    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(RunCustomAwayDialog(host_.Handle(), kChoices), std::string(200, 'q'));
}

TEST_F(CustomAwayDialogTest, ADoubleClickChoosesAMessageOfTheList) {
  DriveNextDialog([&](HWND dialog) {
    // Row 1 is "At Lunch". The double click alone must end the dialog with that text.
    DoubleClickRow(dialog, 1);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // reaches the dialog only when the double click did not close it
  });
  EXPECT_EQ(RunCustomAwayDialog(host_.Handle(), kChoices), "At Lunch");
}

TEST_F(CustomAwayDialogTest, CancelChoosesNothing) {
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kCustomAwayTextId, "not this");
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(RunCustomAwayDialog(host_.Handle(), kChoices));
}

}  // namespace
