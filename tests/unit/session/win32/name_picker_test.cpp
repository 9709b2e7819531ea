// The name picker and name completion in real boxes under Wine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "session/buddy_list.h"
#include "session/recent_names.h"
#include "session/user_list.h"
#include "session/win32/name_completion_box.h"
#include "session/win32/name_picker.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {

using Names = std::vector<std::string>;

// Checks PickName, and the completion added by AttachNameCompletion, against real combo, edit and
// list boxes. NamesInBoxesTest fills a user list, a buddy list and a recent list and passes them
// as a NameSources whose last two members start empty. CompletionBoxTest adds a command source and
// an edit box with completion attached. The picker runs modally, so its tests queue steps with
// DriveNextDialog. Completion tests type into the edit directly and trigger completion by sending
// a Right-arrow key release.
class NamesInBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names differ in case, so "ro" later matches both robert and Rocky, and the listing puts
    // robert before Rocky.
    for (const char* name : {"robert", "Rocky", "sam"}) users_.AddUser(name, 1);
    buddies_.AddAccountGroup("G:Rob_Buddy,Ted");
    recent_.Add("lately");
    sources_ = {&buddies_, &recent_, &users_, {}, {}};
  }
  UserList users_;
  BuddyList buddies_;
  RecentNames recent_;
  NameSources sources_;
  HostWindow host_;
};


std::vector<std::string> DropDown(HWND dialog) { return ComboTexts(GetDlgItem(dialog, kPickerNameId)); }

std::string BoxText(HWND dialog) {
  char text[64] = {};
  GetDlgItemTextA(dialog, kPickerNameId, text, sizeof text);
  return text;
}

TEST_F(NamesInBoxesTest, PickerFillsFromTheCheckedLists) {
  Names buddiesOnly, withUsers;
  std::string typed;
  DriveNextDialog([&](HWND dialog) {
    // At first only the buddies are listed, and the box holds the initial text given to PickName.
    buddiesOnly = DropDown(dialog);
    typed = BoxText(dialog);
    CheckDlgButton(dialog, kPickerUsersId, BST_CHECKED);
    // Checking the box is not enough; the BN_CLICKED makes the picker append the users after the
    // buddies.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPickerUsersId, BN_CLICKED), 0);
    withUsers = DropDown(dialog);
    SetDlgItemTextA(dialog, kPickerNameId, "Rocky");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  // The OK result is the box text, "Rocky", typed rather than chosen from the list.
  auto name = PickName(host_.Handle(), sources_, "Go To Someone", "start");
  EXPECT_EQ(name, std::optional<std::string>("Rocky"));
  EXPECT_EQ(typed, "start");
  EXPECT_EQ(buddiesOnly, (Names{"Rob_Buddy", "Ted"}));
  EXPECT_EQ(withUsers, (Names{"Rob_Buddy", "Ted", "robert", "Rocky", "sam"}));
}

TEST_F(NamesInBoxesTest, PickerKeepsTypedTextAndLimitsIt) {
  std::string afterChoice, longText;
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kPickerNameId, "typed");
    CheckDlgButton(dialog, kPickerRecentId, BST_CHECKED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPickerRecentId, BN_CLICKED), 0);
    // Switching to the recent list leaves the typed text in the box.
    afterChoice = BoxText(dialog);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  // Cancel yields nullopt.
  EXPECT_EQ(PickName(host_.Handle(), sources_, "Pick", "", kPickUsers), std::nullopt);
  EXPECT_EQ(afterChoice, "typed");

  DriveNextDialog([&](HWND dialog) {
    longText = BoxText(dialog);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  // An initial text of 40 characters is cut to 32, both in the box and in the returned name.
  auto name = PickName(host_.Handle(), sources_, "Pick", std::string(40, 'x'));
  EXPECT_EQ(longText, std::string(32, 'x'));
  EXPECT_EQ(name, std::optional<std::string>(std::string(32, 'x')));
}

class CompletionBoxTest : public NamesInBoxesTest {
 protected:
  void SetUp() override {
    NamesInBoxesTest::SetUp();
    // Commands are offered only on an edit attached with the last argument true. The combo box
    // test, attached with false, gets no "/j" completion.
    sources_.commands = [] { return Names{"join", "jump"}; };
    edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 250, 24, host_.Handle(),
                            nullptr, nullptr, nullptr);
    ASSERT_TRUE(AttachNameCompletion(edit_, &sources_, true));
    // A second attach to the same window returns false.
    EXPECT_FALSE(AttachNameCompletion(edit_, &sources_, true));  // once
    SetFocus(edit_);
  }
  // Puts the caret at the end of the text, the only position where completion acts.
  void Type(const std::string& text) {
    SetWindowTextA(edit_, text.c_str());
    SendMessageA(edit_, EM_SETSEL, text.size(), text.size());
  }
  // Writes Ctrl and Shift into the thread's keyboard state, where 0x80 marks a key as down. Each
  // test resets both afterwards so later tests start with no modifiers held.
  void Keys(BYTE ctrl, BYTE shift) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl;
    state[VK_SHIFT] = shift;
    SetKeyboardState(state);
  }
  // Key-up lParam with a repeat count of 1 and the previous-state and transition bits set.
  void ReleaseRight() { SendMessageA(edit_, WM_KEYUP, VK_RIGHT, 0xC0000001); }
  std::string Text() const {
    char text[256] = {};
    GetWindowTextA(edit_, text, sizeof text);
    return text;
  }
  // Returns the end of the selection, which is the caret position when nothing is selected.
  DWORD Caret() const {
    DWORD start = 0, end = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return end;
  }
  HWND edit_ = nullptr;
};

TEST_F(CompletionBoxTest, RightArrowCompletesOneMatch) {
  Keys(0, 0);
  // "SA" completes to "sam" in its stored case, and the caret moves to the end, position 9.
  Type("hello SA");
  ReleaseRight();
  EXPECT_EQ(Text(), "hello sam");
  EXPECT_EQ(Caret(), 9u);
  // A leading slash completes from the command source.
  Type("/jo");
  ReleaseRight();
  EXPECT_EQ(Text(), "/join");
  Type("te");
  Keys(0, 0x80);  // Shift adds the buddies
  ReleaseRight();
  EXPECT_EQ(Text(), "Ted");
  Keys(0, 0);
}

TEST_F(CompletionBoxTest, NothingHappensUnlessTheCaretIsAtTheEnd) {
  Keys(0, 0);
  Type("sa and more");
  SendMessageA(edit_, EM_SETSEL, 2, 2);
  ReleaseRight();
  EXPECT_EQ(Text(), "sa and more");
  Type("sa");
  SendMessageA(edit_, EM_SETSEL, 0, 2);  // a selection
  ReleaseRight();
  EXPECT_EQ(Text(), "sa");
  Type("sa");
  Keys(0x80, 0);  // Ctrl+Right is a word jump, not a completion
  ReleaseRight();
  EXPECT_EQ(Text(), "sa");
  Keys(0, 0);
}

TEST_F(CompletionBoxTest, SeveralMatchesOpenAPopUpList) {
  Keys(0, 0);
  Type("hi ro");
  ReleaseRight();
  // Two users match "ro", so a pop-up list opens instead of inline text. Enter takes the selected
  // row and closes the list; Escape closes it and leaves the text as typed.
  HWND popup = CompletionPopup(edit_);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(ListTexts(popup), (Names{"robert", "Rocky"}));
  SendMessageA(popup, LB_SETCURSEL, 1, 0);
  SendMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(CompletionPopup(edit_), nullptr);
  EXPECT_EQ(Text(), "hi Rocky");
  EXPECT_EQ(Caret(), 8u);

  Type("hi ro");
  ReleaseRight();
  popup = CompletionPopup(edit_);
  ASSERT_NE(popup, nullptr);
  SendMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(CompletionPopup(edit_), nullptr);
  EXPECT_EQ(Text(), "hi ro");
}

TEST_F(CompletionBoxTest, CtrlBackspaceDeletesTheWordBeforeTheCaret) {
  Type("one two  ");
  Keys(0x80, 0);
  // With Ctrl down, Backspace removes the two trailing spaces and "two", leaving "one " with the
  // caret at 4. The DEL character sent next is swallowed.
  SendMessageA(edit_, WM_KEYDOWN, VK_BACK, 0x000E0001);
  SendMessageA(edit_, WM_CHAR, 0x7F, 0x000E0001);  // what Ctrl+Backspace types
  Keys(0, 0);
  EXPECT_EQ(Text(), "one ");
  EXPECT_EQ(Caret(), 4u);
  SendMessageA(edit_, WM_CHAR, 'x', 0);  // later characters are typed as usual
  EXPECT_EQ(Text(), "one x");
}

TEST_F(CompletionBoxTest, EditableComboBoxesToo) {
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 50, 200,
                               100, host_.Handle(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(AttachNameCompletion(combo, &sources_, false));
  HWND edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "/j");
  SendMessageA(edit, EM_SETSEL, 2, 2);
  Keys(0, 0);
  SendMessageA(edit, WM_KEYUP, VK_RIGHT, 0xC0000001);
  char text[64] = {};
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_EQ(std::string(text), "/j");  // not the input line: no command completion
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, host_.Handle(), nullptr, nullptr, nullptr);
  // Only edits and editable combo boxes are accepted; a list box is refused.
  EXPECT_FALSE(AttachNameCompletion(list, &sources_, false));
}

}  // namespace
