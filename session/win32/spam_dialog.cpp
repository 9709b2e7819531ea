/*
 * Builds the spam filter dialog in memory and moves values between its controls and a SpamForm.
 * Show and Read are both driven by the kChecks and kFields tables of pointers to SpamForm members,
 * so a control listed there is filled and read back the same way. The entropy level is the offset
 * of the checked radio button from kSpamEntropyOffId. The dialog edits a copy of the filters'
 * settings; only OK turns the form back into settings, which RunSpamDialog then puts in force and
 * saves.
 */
#include "session/win32/spam_dialog.h"

#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/ask.h"
#include "session/chat_filters.h"
#include "session/spam_form.h"
#include "session/win32/dialog_template.h"

namespace {

// Carries the settings to SpamProc through DWLP_USER and receives the edited settings on OK.
struct SpamDialog {
  SpamSettings settings;
};

struct Check {
  int id;
  bool SpamForm::*field;
};
constexpr Check kChecks[] = {
    {kSpamIgIllId, &SpamForm::igIll},       {kSpamStripMultiId, &SpamForm::stripMulti},
    {kSpamDuplicatesId, &SpamForm::duplicates}, {kSpamClonesId, &SpamForm::clones},
    {kSpamStripDiceId, &SpamForm::stripDice}, {kSpamFilterId, &SpamForm::filter},
    {kSpamNoPmId, &SpamForm::noPm},         {kSpamShowId, &SpamForm::show},
    {kSpamBeepId, &SpamForm::beep},
};

struct Field {
  int id;
  std::string SpamForm::*text;
  // Used both as the edit control's text limit and as the read limit in Read.
  size_t length;
};
constexpr Field kFields[] = {
    {kSpamTimeId, &SpamForm::time, kSpamTimeDigits},
    {kSpamIgDaysId, &SpamForm::igDays, kSpamDaysDigits},
    {kSpamWordsId, &SpamForm::words, kSpamWordsLength},
    {kSpamPermId, &SpamForm::perm, kSpamWordsLength},
};


void Show(HWND dialog, const SpamForm& form) {
  for (const Check& check : kChecks) CheckDlgButton(dialog, check.id, form.*check.field ? BST_CHECKED : BST_UNCHECKED);
  for (const Field& field : kFields) {
    SendDlgItemMessageA(dialog, field.id, EM_LIMITTEXT, field.length, 0);
    SetDlgItemTextA(dialog, field.id, (form.*field.text).c_str());
  }
  // The four radio IDs are consecutive in SpamDialogId, so the level is an offset: entropy 2 gives
  // kSpamEntropyOffId + 2, which is kSpamEntropyMediumId, and CheckRadioButton clears the other
  // three.
  CheckRadioButton(dialog, kSpamEntropyOffId, kSpamEntropyStrongId, kSpamEntropyOffId + form.entropy);
}

SpamForm Read(HWND dialog) {
  // If no radio button is checked, entropy keeps the value SpamForm starts with.
  SpamForm form;
  for (const Check& check : kChecks) form.*check.field = IsDlgButtonChecked(dialog, check.id) == BST_CHECKED;
  for (const Field& field : kFields) form.*field.text = DialogItemText(dialog, field.id, field.length);
  // Levels 0 to 3 match the four consecutive radio IDs that Show uses.
  for (int level = 0; level <= 3; ++level)
    if (IsDlgButtonChecked(dialog, kSpamEntropyOffId + level) == BST_CHECKED) form.entropy = level;
  return form;
}

INT_PTR CALLBACK SpamProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<SpamDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      // Uses lParam directly, because `state` was read before SetWindowLongPtrA stored the
      // pointer.
      Show(dialog, SpamFormOf(reinterpret_cast<SpamDialog*>(lParam)->settings));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // The new settings are built from the form as read and from the settings the dialog
          // opened with.
          state->settings = SpamSettingsOf(Read(dialog), state->settings);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

bool RunSpamDialog(HWND owner, ChatFilters& filters, const IniFile& ini) {
  constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
  constexpr DWORD kNumber = ES_NUMBER | WS_BORDER | WS_TABSTOP;
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                        "Timed Spam Filters and Ignores", 300, 256);
  // WS_GROUP on "Off" begins the radio group, and WS_GROUP on the "Flash text" box ends it. Auto
  // radio buttons therefore toggle only among the four entropy levels.
  dialog.Add("BUTTON", "Enable timed spam filter for", kSpamFilterId, kCheck, 8, 8, 112, 10)
      .Add("EDIT", "", kSpamTimeId, kNumber, 122, 7, 18, 12)
      .Add("STATIC", "seconds", -1, SS_LEFT, 144, 9, 40, 10)
      .Add("BUTTON", "Also disable pop-up PM during this time", kSpamNoPmId, kCheck, 20, 22, 200, 10)
      .Add("STATIC", "Auto Ignore them for", -1, SS_LEFT, 20, 37, 74, 10)
      .Add("EDIT", "", kSpamIgDaysId, kNumber, 96, 35, 22, 12)
      .Add("STATIC", "Days  ( 0 = session only )", -1, SS_LEFT, 122, 37, 110, 10)
      .Add("STATIC", "Words or phrases commonly used by spammers", -1, SS_LEFT, 8, 52, 284, 10)
      .Add("EDIT", "", kSpamWordsId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 63, 284, 12)
      .Add("STATIC", "Permanent Filters     ( These do not cause ignores )", -1, SS_LEFT, 8, 80, 284, 10)
      .Add("EDIT", "", kSpamPermId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 91, 284, 12)
      .Add("BUTTON", "Auto ignore illegal names", kSpamIgIllId, kCheck, 8, 110, 284, 10)
      .Add("BUTTON", "Trim or Discard long multi-line text from non friends", kSpamStripMultiId, kCheck, 8, 122,
           284, 10)
      .Add("BUTTON", "Discard bursts of repeated lines from normal users", kSpamDuplicatesId, kCheck, 8, 134, 284, 10)
      .Add("BUTTON", "Discard repeated lines from suspected clone bots", kSpamClonesId, kCheck, 8, 146, 284, 10)
      .Add("BUTTON", "Disable dice and coin messages from non friends", kSpamStripDiceId, kCheck, 8, 158, 284, 10)
      .Add("BUTTON", "Entropy filter", -1, BS_GROUPBOX, 8, 172, 284, 54)
      .Add("BUTTON", "Off", kSpamEntropyOffId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 184, 44, 10)
      .Add("BUTTON", "Light", kSpamEntropyLightId, BS_AUTORADIOBUTTON, 64, 184, 44, 10)
      .Add("BUTTON", "Medium", kSpamEntropyMediumId, BS_AUTORADIOBUTTON, 112, 184, 48, 10)
      .Add("BUTTON", "Strong", kSpamEntropyStrongId, BS_AUTORADIOBUTTON, 164, 184, 48, 10)
      .Add("BUTTON", " Flash text on marquee", kSpamShowId, kCheck | WS_GROUP, 16, 198, 130, 10)
      .Add("BUTTON", "Beep when activated", kSpamBeepId, kCheck, 16, 210, 130, 10)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 186, 234, 50, 14)
      .Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 242, 234, 50, 14);
  // A copy, so Cancel leaves the filters untouched.
  SpamDialog state{filters.Settings()};
  INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, SpamProc,
                                           reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return false;
  filters.SetSettings(state.settings);
  // The settings are already in force when saving fails; the message reports the failure, and the
  // function still returns true.
  if (!SaveSpamSettings(ini, state.settings)) platform::Ask("The spam filter settings could not be saved.", "Error");
  return true;
}
