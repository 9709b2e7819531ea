// The Emotes and Edit Emote windows in-process under Wine, driven with window
// messages: the list, the menu, the target, sending, the gender, editing and
// saving the file, and the Notepad button.
#include "extras/win32/emotes_window.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/settings.h"
#include "extras/emotes_window_rules.h"
#include "extras/win32/emote_edit_dialog.h"
#include "session/macro_expander.h"
#include "session/replacement_list.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/extras/emote_test_support.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {

using Texts = std::vector<std::string>;

// The emotes first, the word lists after them.
const char kFile[] =
    "%START%\r\n"
    "hug]hugs %N|hugs %N warmly\r\n"
    "bow]bows %S[his/her] head|bows to %N\r\n"
    "toss]tosses a %[fruit]|throws a %[fruit] at %N\r\n"
    "ask]asks %ASK%|x\r\n"
    "me]x|greets %N\r\n"
    "\r\n"
    "%STARTLIST%\r\n"
    "fruit]apple/pear/plum\r\n"
    "\r\n";

// 1100 bytes holds the longest text these windows allow, 512 characters in each edit field.
std::string Text(HWND window, int id) {
  char text[1100] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

// Builds the WM_COMMAND a control sends its parent: the id and notification code in wParam, and
// the control's handle in lParam. By default it is a button click.
void Command(HWND window, int id, int code = BN_CLICKED) {
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// Positions count every item, so the Options items read below are 0 to 2 and then 4.
std::string MenuText(HMENU menu, UINT position) {
  char text[128] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Each test starts from kFile in the app directory. The window's links record what it would type,
// send or open, instead of doing it.
class EmotesWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Written in SetUp, so a test that needs other content overwrites it before calling Open.
    dir_.Write(kEmoteFileName, kFile);
  }
  void TearDown() override {
    // Closing and pumping lets the window finish its destruction. EmotesWindow() must then be
    // null, so no window carries over into the next test.
    CloseEmotesWindow();
    PumpMessages();
    EXPECT_EQ(EmotesWindow(), nullptr);
    AppTest::TearDown();
  }
  EmotesWindowLinks Links() {
    EmotesWindowLinks links;
    // Each link records into a member: the text put on the input line, every sent text, and every
    // program joined to its arguments by a space.
    links.putOnInputLine = [this](const std::string& text) { input_ = text; };
    links.send = [this](std::string_view text) {
      sent_.emplace_back(text);
      // Reports success, so the window carries on as it would after a real send.
      return true;
    };
    links.openProgram = [this](const std::string& program, const std::string& args) {
      opened_.push_back(program + " " + args);
      return true;
    };
    return links;
  }
  // An empty user opens with no target. Pumping lets posted startup work finish before the test
  // looks.
  void Open(const std::string& user = "") {
    window_ = OpenEmotesWindow(host_.Handle(), emotes_, user, Links());
    ASSERT_NE(window_, nullptr);
    PumpMessages();
  }
  HWND List() const { return GetDlgItem(window_, kEmotesListId); }
  // LB_SETCURSEL does not notify the parent, so the list's notification is sent by hand
  // afterwards. Passing LBN_DBLCLK instead of the default acts as a double click.
  void Select(const char* name, int code = LBN_SELCHANGE) {
    LRESULT row = SendMessageA(List(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    ASSERT_GE(row, 0) << name;
    SendMessageA(List(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    Command(window_, kEmotesListId, code);
  }
  // A menu click arrives as notification code 0 with no control handle, and this reproduces that.
  void Menu(int id) { SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // Finds the item by command id anywhere in the window's menu bar, submenus included.
  bool Checked(int id) { return GetMenuState(GetMenu(window_), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED; }
  Texts Rows() const { return ListTexts(List()); }

  ScriptedAnswers answers_;
  HostWindow host_;
  RecordingEmoteHost emoteHost_;
  ReplacementList replacements_;
  CancellingSources sources_;
  // Declared after the host, replacement list and sources it takes, so those members are built
  // first. It reads the emote file from the app directory.
  Emotes emotes_{dir_.Path(), emoteHost_, MacrosForComposer(replacements_, sources_)};
  HWND window_ = nullptr;
  std::string input_;
  Texts sent_, opened_;
};

TEST_F(EmotesWindowTest, ShowsTheNamesTheTargetAndTheMenu) {
  // A stored gender means no first-time question and a check on the Male item.
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  Open();
  char title[64] = {};
  GetWindowTextA(window_, title, sizeof title);
  EXPECT_STREQ(title, "Emotes");
  // Names keep their file order, and the fruit entry after %STARTLIST% is not listed.
  EXPECT_EQ(Rows(), (Texts{"hug", "bow", "toss", "ask", "me"}));
  // Without a user, the field shows placeholder text and the target box is off.
  EXPECT_EQ(Text(window_, kEmotesTargetFieldId), "Emote User");
  EXPECT_EQ(IsDlgButtonChecked(window_, kEmotesTargetBoxId), BST_UNCHECKED);
  EXPECT_TRUE(answers_.Questions().empty());  // a gender is chosen: no first-time box

  HMENU bar = GetMenu(window_);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(MenuText(bar, 0), "&Options");
  EXPECT_EQ(MenuText(bar, 1), "&Edit");
  HMENU options = GetSubMenu(bar, 0);
  EXPECT_EQ(MenuText(options, 0), "  I am &Female  (Her hair, She says)");
  EXPECT_EQ(MenuText(options, 1), "  I am &Male      (His hands, He said)");
  EXPECT_EQ(MenuText(options, 2), "  I am &Neuter   (Its presence, It said)");
  EXPECT_EQ(MenuText(options, 4), "&Close Emote Window after Selection");
  // The gender items sit at positions equal to the gender values. That is why the checked one is
  // found by comparing position with kGenderMale.
  for (int position = 0; position < 3; ++position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(options, static_cast<UINT>(position), TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK) << position;
    EXPECT_EQ((info.fState & MFS_CHECKED) != 0, position == kGenderMale) << position;
  }
  EXPECT_FALSE(Checked(kEmotesCloseItemId));

  // The rows are drawn by the window: the selected row in the highlight colour.
  Select("bow");
  // The redraw is forced now, so the pixel read below sees the window's own drawing of the
  // selected row.
  RedrawWindow(List(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT row;
  SendMessageA(List(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  HDC dc = GetDC(List());
  // A pixel two in from the row's right edge, clear of the short name, must show the highlight
  // colour.
  COLORREF edge = GetPixel(dc, row.right - 2, (row.top + row.bottom) / 2);
  ReleaseDC(List(), dc);
  EXPECT_EQ(edge, GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(EmotesWindowTest, FirstTimeHereUsesNeuterUntilAGenderIsChosen) {
  // With no gender stored, the window asks once and expands %S[his/her] as neuter, giving "its".
  Open();
  ASSERT_EQ(answers_.Questions().size(), 1u);
  EXPECT_EQ(answers_.Questions()[0].title, "First time here?");
  EXPECT_EQ(answers_.Questions()[0].text, "Use the Options menu\nto set your gender (M/F)");
  Select("bow");
  EXPECT_EQ(input_, "bows its head");
  EXPECT_TRUE(sent_.empty());  // selecting only fills the input line

  // Gender menu ids are kEmotesGenderItemId plus the gender value. Choosing one stores it and
  // moves the radio check.
  Menu(kEmotesGenderItemId + kGenderFemale);
  EXPECT_EQ(ReadIniInt(kEmoteSection, kEmoteGenderKey, -1), kGenderFemale);
  EXPECT_TRUE(Checked(kEmotesGenderItemId + kGenderFemale));
  EXPECT_FALSE(Checked(kEmotesGenderItemId + kGenderMale));
  Select("bow");
  EXPECT_EQ(input_, "bows her head");
}

TEST_F(EmotesWindowTest, OpenedForAUserAimsAtThem) {
  // Opening for a user fills the target field and checks the box. The text after the bar is then
  // used, with %N set to that user.
  Open("bob");
  EXPECT_EQ(Text(window_, kEmotesTargetFieldId), "bob");
  EXPECT_EQ(IsDlgButtonChecked(window_, kEmotesTargetBoxId), BST_CHECKED);
  Select("hug");
  EXPECT_EQ(input_, "hugs bob warmly");
  // A name longer than 32 characters is cut.
  SetDlgItemTextA(window_, kEmotesTargetFieldId, (std::string(32, 'n') + "XYZ").c_str());
  Select("me");
  // Only the first 32 'n's are used, and XYZ is dropped.
  EXPECT_EQ(input_, "greets " + std::string(32, 'n'));
  // Without the box the emote is for everyone.
  CheckDlgButton(window_, kEmotesTargetBoxId, BST_UNCHECKED);
  Select("hug");
  // With the box off, the text before the bar is used and %N becomes "everyone". So hug gives
  // "hugs everyone", not the "warmly" text.
  EXPECT_EQ(input_, "hugs everyone");
  // Opening it again for another user aims the open window at them.
  EXPECT_EQ(OpenEmotesWindow(host_.Handle(), emotes_, "carol", Links()), window_);
  Select("hug");
  EXPECT_EQ(input_, "hugs carol warmly");
}

TEST_F(EmotesWindowTest, DoubleClickAndOkSendAndMayClose) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  Open();
  // A double click both fills the input line and sends the text once.
  Select("hug", LBN_DBLCLK);
  EXPECT_EQ(input_, "hugs everyone");
  EXPECT_EQ(sent_, Texts{"hugs everyone"});
  EXPECT_NE(EmotesWindow(), nullptr);  // [Emote] Close is off

  // The Close item toggles on and is stored as 1 under its key.
  Menu(kEmotesCloseItemId);
  EXPECT_EQ(ReadIniInt(kEmoteSection, kEmoteCloseKey, -1), 1);
  EXPECT_TRUE(Checked(kEmotesCloseItemId));
  Select("bow");
  // OK sends the selected emote just as a double click does. With Close on, the window then
  // closes.
  Command(window_, IDOK);
  EXPECT_EQ(sent_, (Texts{"hugs everyone", "bows his head"}));
  EXPECT_EQ(EmotesWindow(), nullptr);
  // Its placement is kept under "Emotes".
  EXPECT_FALSE(ReadIniString("Placement", "Emotes", "").empty());
}

TEST_F(EmotesWindowTest, AnEmoteThatCannotBeExpandedBeeps) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  Open();
  // %ASK% does not expand with the sources this fixture gives the macros. The window beeps once
  // through the emote host and touches neither the input line nor the sent list.
  Select("ask", LBN_DBLCLK);
  EXPECT_EQ(emoteHost_.beeps, 1);
  EXPECT_TRUE(input_.empty());
  EXPECT_TRUE(sent_.empty());
}

// Collected inside the dialog callback and checked only after Menu returns, once the dialog has
// ended.
struct EditSeen {
  EmoteFields fields;
  std::string help;
  // EM_GETLIMITTEXT of the name, self and person fields, in that order.
  size_t limits[3] = {};
  // Whether the dialog was still up after each refused OK.
  std::vector<bool> openAfterRefusal;
};

TEST_F(EmotesWindowTest, EditRefusesBrokenLinesAndSavesTheFile) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  Open();
  // The edit opens on the selected emote, so bow is selected first.
  Select("bow");
  EditSeen seen;
  DriveNextDialog([&](HWND dialog) {
    seen.fields = {Text(dialog, kEmoteEditNameId), Text(dialog, kEmoteEditSelfId), Text(dialog, kEmoteEditPersonId)};
    seen.help = Text(dialog, kEmoteEditHelpId);
    const int ids[] = {kEmoteEditNameId, kEmoteEditSelfId, kEmoteEditPersonId};
    for (int i = 0; i < 3; ++i) seen.limits[i] = static_cast<size_t>(SendDlgItemMessageA(dialog, ids[i], EM_GETLIMITTEXT, 0, 0));
    // ']' separates a name from its texts in the file, so a name holding one is refused with the
    // kBracketInName box. The dialog stays open.
    SetDlgItemTextA(dialog, kEmoteEditNameId, "b]ow");
    Command(dialog, IDOK);
    seen.openAfterRefusal.push_back(IsWindow(dialog) && IsWindowVisible(dialog));
    SetDlgItemTextA(dialog, kEmoteEditNameId, "bow");
    // '|' separates the two texts, so a self text holding one is refused the same way, with
    // kBarInSelfText.
    SetDlgItemTextA(dialog, kEmoteEditSelfId, "bows|deeply");
    Command(dialog, IDOK);
    seen.openAfterRefusal.push_back(IsWindow(dialog) && IsWindowVisible(dialog));
    SetDlgItemTextA(dialog, kEmoteEditSelfId, "bows deeply");
    Command(dialog, IDOK);
  });
  // The menu command runs the dialog, and the callback above drives it to its end before this
  // returns.
  Menu(kEmotesEditItemId);

  // The fields show the raw texts, with the macros unexpanded.
  EXPECT_EQ(seen.fields, (EmoteFields{"bow", "bows %S[his/her] head", "bows to %N"}));
  EXPECT_EQ(seen.help,
            "EDIT the 'Emote to self' or 'Emote to Person'  to modify this emote.\n"
            "ERASE the emote name to DELETE this emotion.\n"
            "CHANGE the emote name to ADD an emotion.");
  // The name holds 64 characters and each text 512.
  EXPECT_EQ(seen.limits[0], 64u);
  EXPECT_EQ(seen.limits[1], 512u);
  EXPECT_EQ(seen.limits[2], 512u);
  EXPECT_EQ(seen.openAfterRefusal, (std::vector<bool>{true, true}));
  ASSERT_EQ(answers_.Questions().size(), 2u);
  EXPECT_EQ(answers_.Questions()[0].text, kBracketInName);
  EXPECT_EQ(answers_.Questions()[1].text, kBarInSelfText);

  // Replaced in place; the word lists after the emotes are still there.
  EXPECT_EQ(dir_.Read(kEmoteFileName),
            "%START%\r\nhug]hugs %N|hugs %N warmly\r\nbow]bows deeply|bows to %N\r\n"
            "toss]tosses a %[fruit]|throws a %[fruit] at %N\r\nask]asks %ASK%|x\r\nme]x|greets %N\r\n\r\n"
            "%STARTLIST%\r\nfruit]apple/pear/plum\r\n\r\n");
  // The file as it was before the save is kept as the backup.
  EXPECT_EQ(dir_.Read(kEmoteBackupName), kFile);
  EXPECT_EQ(Rows(), (Texts{"hug", "bow", "toss", "ask", "me"}));
  Select("bow");
  EXPECT_EQ(input_, "bows deeply");
  Select("toss");
  // %[fruit] picks a word from the fruit list, so any of its three words is accepted.
  EXPECT_TRUE(input_ == "tosses a apple" || input_ == "tosses a pear" || input_ == "tosses a plum") << input_;
}

// The window shows a text cut to its box's limit; OK after a change to
// another field keeps the text whole.
TEST_F(EmotesWindowTest, EditKeepsATextLongerThanItsBox) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  // 600 characters is more than the self box's 512. The box shows it cut, yet the untouched field
  // must be written back whole.
  const std::string self(600, 's');
  dir_.Write(kEmoteFileName, "%START%\r\nlong]" + self + "|greets %N\r\n\r\n");
  Open();
  Select("long");
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kEmoteEditPersonId, "waves at %N");
    Command(dialog, IDOK);
  });
  Menu(kEmotesEditItemId);
  // Only the person text changed; the 600-character self text survives intact.
  EXPECT_EQ(dir_.Read(kEmoteFileName), "%START%\r\nlong]" + self + "|waves at %N\r\n\r\n");
}

TEST_F(EmotesWindowTest, EditAddsUnderANewNameAndDeletesWithoutOne) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  Open();
  struct Step {
    const char* what;
    const char* selected;
    const char* name;  // typed into the name field
    int button;
    Texts rows;        // the list afterwards
  } steps[] = {
      {"a new name adds", "hug", "cuddle", IDOK, {"hug", "bow", "toss", "ask", "me", "cuddle"}},
      {"no name deletes", "ask", "", IDOK, {"hug", "bow", "toss", "me", "cuddle"}},
      {"cancel changes nothing", "me", "", IDCANCEL, {"hug", "bow", "toss", "me", "cuddle"}},
  };
  // The steps share one window and file, so each list starts from the one the step before left.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Select(step.selected);
    DriveNextDialog([&](HWND dialog) {
      SetDlgItemTextA(dialog, kEmoteEditNameId, step.name);
      Command(dialog, step.button);
    });
    Menu(kEmotesEditItemId);
    EXPECT_EQ(Rows(), step.rows);
  }
  // Reloading from disk proves the changes were saved. There are five emotes, cuddle last with
  // hug's texts, and the one word list is kept.
  emotes_.Reload();
  ASSERT_EQ(emotes_.Tables().emotes.Count(), 5);
  EXPECT_EQ(emotes_.Tables().emotes.At(4)->key, "cuddle]hugs %N|hugs %N warmly");
  EXPECT_EQ(emotes_.Tables().wordLists.Count(), 1);
}

TEST_F(EmotesWindowTest, NotepadClosesBothWindowsAndOpensTheFile) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  Open();
  Select("hug");
  // The Notepad button ends the edit. The Emotes window then closes, the emotes are unloaded, and
  // Notepad is asked for the quoted file path while the file stays as it was.
  DriveNextDialog([&](HWND dialog) { Command(dialog, kEmoteEditNotepadId); });
  Menu(kEmotesEditItemId);
  EXPECT_EQ(EmotesWindow(), nullptr);
  EXPECT_EQ(emotes_.Tables().emotes.Count(), 0);  // unloaded
  EXPECT_EQ(opened_, Texts{"NOTEPAD.EXE \"" + dir_.File(kEmoteFileName) + "\""});
  EXPECT_EQ(dir_.Read(kEmoteFileName), kFile);
}

// The Edit Emote window holds only the Emotes window: the main window closed
// while it is up destroys both, and the edit then neither saves nor touches
// the window that is gone.
TEST_F(EmotesWindowTest, TheOwnerClosedDuringAnEditEndsItQuietly) {
  WriteIniInt(kEmoteSection, kEmoteGenderKey, kGenderMale);
  // The scenario runs once ending with OK and once with Cancel. Each time the owner is destroyed
  // inside the callback, after the button but before Menu returns.
  for (int button : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(button);
    // A fresh owner for each round, since every round destroys it.
    HostWindow owner;
    window_ = OpenEmotesWindow(owner.Handle(), emotes_, "", Links());
    ASSERT_NE(window_, nullptr);
    Select("bow");
    DriveNextDialog([&](HWND dialog) {
      SetDlgItemTextA(dialog, kEmoteEditSelfId, "bows deeply");
      Command(dialog, button);
      DestroyWindow(owner.Handle());
    });
    Menu(kEmotesEditItemId);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(EmotesWindow(), nullptr);
    // Even after OK with a changed self text, the file stays as it was.
    EXPECT_EQ(dir_.Read(kEmoteFileName), kFile);
  }
}

TEST_F(EmotesWindowTest, EveryLinkMustBeGiven) {
  EmotesWindowLinks links = Links();
  // With one link left out, the open throws and no window remains.
  links.openProgram = nullptr;
  EXPECT_THROW(OpenEmotesWindow(host_.Handle(), emotes_, "", links), std::invalid_argument);
  EXPECT_EQ(EmotesWindow(), nullptr);
}

}  // namespace
