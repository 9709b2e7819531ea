// The Replacements dialog and the Blender in-process under Wine, driven with
// window messages: what they show is what they store.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/settings.h"
#include "session/blend_set.h"
#include "session/replacement_list.h"
#include "session/win32/blender_dialog.h"
#include "session/win32/replacement_dialog.h"
#include "tests/support/app_fixture.h"
#include "tests/support/scripted_answers.h"
#include "tests/unit/session/win32/window_test_support.h"

namespace {


// Drives the Replacements dialog and the Blender in-process and checks that what their controls
// show matches what ReplacementList and UserBlend hold and write to the main INI. Each test queues
// its steps with DriveNextDialog before calling ShowReplacements or ShowBlender, because those
// calls block in the modal loop until a step presses OK or Cancel. The helpers imitate a user by
// setting a control and then sending the notification the dialog reacts to. Results are captured
// in locals and checked once the dialog has returned.
std::string Text(HWND dialog, int id) {
  char text[600] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Puts the control's own handle in lParam, as a real WM_COMMAND notification does. The code
// defaults to a button click.
void Command(HWND dialog, int id, int code = BN_CLICKED) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE is sent by hand to make the
// dialog load the chosen entry. If the name is not in the box, the ASSERT fails the test and
// returns from this helper before the selection changes.
void ChoosePattern(HWND dialog, const char* name) {
  HWND box = GetDlgItem(dialog, kReplacePatternId);
  LRESULT index = SendMessageA(box, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name));
  ASSERT_NE(index, CB_ERR) << name;
  SendMessageA(box, CB_SETCURSEL, WPARAM(index), 0);
  Command(dialog, kReplacePatternId, CBN_SELCHANGE);
}

// ES_READONLY is a style bit, so a nonzero result means the value field is locked.
bool ReadOnly(HWND dialog, int id) { return GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & ES_READONLY; }

class MacroDialogsTest : public AppTest {
 protected:
  HostWindow host_;
};

TEST_F(MacroDialogsTest, ReplacementsShowStoreAndSave) {
  ReplacementList list;
  // Holds one pattern's value text, status text and read-only flag, captured while the dialog is
  // open.
  struct Seen {
    std::string value, status;
    bool readOnly = false;
  } tag, greeting, added;
  DriveNextDialog([&](HWND dialog) {
    ChoosePattern(dialog, "<red>");
    tag = {Text(dialog, kReplaceValueId), Text(dialog, kReplaceStatusId), ReadOnly(dialog, kReplaceValueId)};
    ChoosePattern(dialog, "<hello>");
    greeting = {Text(dialog, kReplaceValueId), Text(dialog, kReplaceStatusId), ReadOnly(dialog, kReplaceValueId)};
    // A new pattern, whole word, stored when the field loses the focus.
    SetDlgItemTextA(dialog, kReplacePatternId, "brb");
    // Typing a pattern that is not yet in the list makes the status text show that of a user
    // entry.
    Command(dialog, kReplacePatternId, CBN_EDITCHANGE);
    added.status = Text(dialog, kReplaceStatusId);
    SetDlgItemTextA(dialog, kReplaceValueId, "be right back");
    CheckDlgButton(dialog, kReplaceWholeWordId, BST_CHECKED);
    // EN_KILLFOCUS commits the value together with the whole-word box. As the check on "brb"
    // shows, whole word is stored as a leading \x01 before the text.
    Command(dialog, kReplaceValueId, EN_KILLFOCUS);
    // Clearing a default's field does not delete it; a change is kept.
    ChoosePattern(dialog, "<hello>");
    SetDlgItemTextA(dialog, kReplaceValueId, "");
    Command(dialog, kReplaceValueId, EN_KILLFOCUS);
    ChoosePattern(dialog, "<welcome>");
    SetDlgItemTextA(dialog, kReplaceValueId, "hi again");
    Command(dialog, IDOK);
  });
  ShowReplacements(host_.Handle(), list, MainIni());

  // The write-protected entry shows its stored value, control byte included, in a read-only field.
  EXPECT_EQ(tag.value, "\x1B[38m");
  EXPECT_EQ(tag.status, "This write protected item may not be changed or deleted.");
  EXPECT_TRUE(tag.readOnly);
  EXPECT_EQ(greeting.value, "<i>Hello</i> <user>.");
  EXPECT_EQ(greeting.status, "This item may be changed but not deleted.");
  EXPECT_FALSE(greeting.readOnly);
  EXPECT_EQ(added.status, "This item may be modified or deleted");

  EXPECT_EQ(list.Find("brb"), std::string("\x01") + "be right back");
  EXPECT_EQ(list.Find("<hello>"), "<i>Hello</i> <user>.");
  EXPECT_EQ(list.Find("<welcome>"), "hi again");
  // Saved on closing: a fresh list reads the same entries.
  ReplacementList loaded;
  // Loading a new list from the INI and comparing every entry shows that closing saved the list as
  // edited.
  loaded.Load(MainIni());
  EXPECT_EQ(loaded.Entries(), list.Entries());
}

TEST_F(MacroDialogsTest, AFullListSaysSoInsteadOfAdding) {
  ReplacementList list;
  // Adds placeholder entries until the list reaches kMaxReplacements, starting from however many
  // defaults it already holds, so a new pattern has no room.
  for (size_t i = list.Entries().size(); i < kMaxReplacements; ++i) list.Set("<m" + std::to_string(i) + ">", "x");
  ScriptedAnswers answers;
  DriveNextDialog([&](HWND dialog) {
    SetDlgItemTextA(dialog, kReplacePatternId, "brb");
    Command(dialog, kReplacePatternId, CBN_EDITCHANGE);
    SetDlgItemTextA(dialog, kReplaceValueId, "be right back");
    Command(dialog, kReplaceValueId, EN_KILLFOCUS);
    ChoosePattern(dialog, "<welcome>");  // an entry already there still changes
    SetDlgItemTextA(dialog, kReplaceValueId, "hi again");
    Command(dialog, IDCANCEL);
  });
  ShowReplacements(host_.Handle(), list, MainIni());
  // The full list refuses "brb" and asks the kReplacementsFullText question instead. Closing with
  // Cancel still leaves the "<welcome>" change in the list.
  EXPECT_FALSE(list.Find("brb"));
  EXPECT_EQ(list.Find("<welcome>"), "hi again");
  ASSERT_FALSE(answers.Questions().empty());
  EXPECT_EQ(answers.Questions()[0].text, kReplacementsFullText);
}

TEST_F(MacroDialogsTest, ReplacementsResetAsksFirst) {
  ReplacementList list;
  list.Set("<wave>", "waves");
  // Scripted answers are used in order: the first Reset is refused and the second is accepted.
  ScriptedAnswers answers({platform::Answer::No, platform::Answer::Yes});
  // afterYes starts true, so the check also fails if the steps never run.
  bool afterNo = false, afterYes = true;
  DriveNextDialog([&](HWND dialog) {
    Command(dialog, kReplaceResetId);
    afterNo = list.Find("<wave>").has_value();
    Command(dialog, kReplaceResetId);
    afterYes = list.Find("<wave>").has_value();
    Command(dialog, IDCANCEL);
  });
  ShowReplacements(host_.Handle(), list, MainIni());
  EXPECT_TRUE(afterNo);
  EXPECT_FALSE(afterYes);
  ASSERT_EQ(answers.Questions().size(), 2u);
  EXPECT_EQ(answers.Questions()[0].text, kReplaceResetQuestion);
}

std::vector<std::string> ListRows(HWND dialog) { return ListTexts(GetDlgItem(dialog, kBlendListId)); }

// Moves the trackbar, then sends the WM_HSCROLL a drag would produce, with the position in the
// high word and the slider handle in lParam.
void Slide(HWND dialog, int id, int position) {
  HWND slider = GetDlgItem(dialog, id);
  SendMessageA(slider, TBM_SETPOS, TRUE, position);
  SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider));
}

TEST_F(MacroDialogsTest, BlenderShowsAndStoresTheSet) {
  UserBlend blend;
  std::vector<std::string> proposed, edited;
  std::string depthText, nameAfterChatId;
  DriveNextDialog([&](HWND dialog) {
    proposed = ListRows(dialog);
    // Select the first colour, make it pure green, add a copy, delete the last.
    SendDlgItemMessageA(dialog, kBlendListId, LB_SETCURSEL, 0, 0);
    Command(dialog, kBlendListId, LBN_SELCHANGE);
    Slide(dialog, kBlendRedId, 0);
    Slide(dialog, kBlendGreenId, 255);
    Command(dialog, kBlendAddId);
    // Add put the copy next to the selected row, so the old last colour "#ff00ff" is now row 5 and
    // is the one deleted.
    SendDlgItemMessageA(dialog, kBlendListId, LB_SETCURSEL, 5, 0);
    Command(dialog, kBlendDeleteId);
    SendDlgItemMessageA(dialog, kBlendListId, LB_SETCURSEL, 0, 0);
    // Darker on the pure green row lowers green from ff to ef, as the first row of edited shows.
    Command(dialog, kBlendDarkerId);
    edited = ListRows(dialog);
    Slide(dialog, kBlendDepthId, 6);
    depthText = Text(dialog, kBlendDepthTextId);
    // Picks the third of four mode radios. CheckRadioButton sends no notification, so the click is
    // sent afterwards.
    CheckRadioButton(dialog, kBlendModeFirstId, kBlendModeFirstId + 3, kBlendModeFirstId + 2);
    Command(dialog, kBlendModeFirstId + 2);
    // Copies the name passed to ShowBlender ("rainbow_fan") into the name box.
    Command(dialog, kBlendChatNameId);
    nameAfterChatId = Text(dialog, kBlendNameId);
    CheckDlgButton(dialog, kBlendAutoShowId, BST_UNCHECKED);
    Command(dialog, IDOK);
  });
  ShowBlender(host_.Handle(), blend, MainIni(), "rainbow_fan");

  EXPECT_EQ(proposed, (std::vector<std::string>{"#ff0000", "#ffc000", "#00c000", "#0000ff", "#ff00ff"}));
  EXPECT_EQ(edited, (std::vector<std::string>{"#00ef00", "#00ff00", "#ffc000", "#00c000", "#0000ff"}));
  EXPECT_EQ(depthText, "Highest recommended color depth");
  EXPECT_EQ(nameAfterChatId, "rainbow_fan");

  // The set stores each colour with red in the low byte, the reverse of the #rrggbb rows:
  // "#ffc000" is 0x00C0FF and "#0000ff" is 0xFF0000. The third radio gives BlendMode::Chunky.
  BlendSet expected{{0x00EF00, 0x00FF00, 0x00C0FF, 0x00C000, 0xFF0000}, BlendMode::Chunky};
  EXPECT_EQ(blend.Set(), expected);
  EXPECT_EQ(blend.Depth(), 6);
  EXPECT_EQ(blend.Name(), "rainbow_fan");
  EXPECT_FALSE(blend.AutoShow());
  // Stored in the settings as shown.
  UserBlend loaded;
  loaded.Load(MainIni());
  EXPECT_EQ(loaded.Set(), expected);
  EXPECT_EQ(loaded.Depth(), 6);
  // The set is written under the Blend section, keyed by the chat name, in FormatBlendSet's text
  // form.
  EXPECT_EQ(ReadIniString("Blend", "rainbow_fan", ""), FormatBlendSet(expected));
}

TEST_F(MacroDialogsTest, BlenderLoadsANamedSet) {
  WriteIniString("Blend", "Sea", "0x01FF0000,0xFFFF00,");
  UserBlend blend;
  std::vector<std::string> rows;
  bool alternating = false;
  DriveNextDialog([&](HWND dialog) {
    HWND box = GetDlgItem(dialog, kBlendNameId);
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    // Selecting "Sea", the first name in the box, loads its colours into the rows and checks the
    // second mode radio.
    Command(dialog, kBlendNameId, CBN_SELCHANGE);
    rows = ListRows(dialog);
    alternating = IsDlgButtonChecked(dialog, kBlendModeFirstId + 1) == BST_CHECKED;
    Command(dialog, IDCANCEL);
  });
  ShowBlender(host_.Handle(), blend, MainIni(), "me");
  EXPECT_EQ(rows, (std::vector<std::string>{"#0000ff", "#00ffff"}));
  EXPECT_TRUE(alternating);
  // Cancel does not undo the load: the blend is named "Sea", and the Options Blend value holds the
  // set's text exactly as stored.
  EXPECT_EQ(blend.Name(), "Sea");
  EXPECT_EQ(ReadIniString("Options", "Blend", ""), "0x01FF0000,0xFFFF00,");
}

}  // namespace
