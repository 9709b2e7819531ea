/*
 * Runs the Replacements dialog over a ReplacementList. ReplaceState records which pattern the
 * value fields belong to (`shown`), and ShowEntry and StoreEntry move one entry between the list
 * and the fields by that pattern. Choosing or typing a pattern shows its entry. Losing focus in
 * the replacement field writes the entry back. OK and Close both write the entry back and save the
 * list to the ini before the dialog ends.
 */
#include "session/win32/replacement_dialog.h"

#include <string>

#include "core/settings.h"
#include "platform/ask.h"
#include "session/win32/dialog_template.h"

namespace {

// Lives on ShowReplacements' stack for the modal run and reaches ReplaceProc through DWLP_USER.
struct ReplaceState {
  ReplacementList* list;
  const IniFile* ini;
  std::string initial;
  std::string shown;  // the pattern whose entry the fields show
};

void FillPatterns(HWND dialog, const ReplacementList& list) {
  HWND box = GetDlgItem(dialog, kReplacePatternId);
  // Read before CB_RESETCONTENT clears the edit part, so the user's typing survives the refill.
  std::string typed = DialogItemText(dialog, kReplacePatternId, kReplacementNameLimit);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const Replacement& entry : list.Entries()) {
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
  }
  SetWindowTextA(box, typed.c_str());
}

// Shows the entry of `pattern` (or an empty field for a new one) and how far
// it may be edited.
void ShowEntry(HWND dialog, ReplaceState& state, const std::string& pattern) {
  // Set first, so a later StoreEntry writes to this pattern even while the combo's text is being
  // edited.
  state.shown = pattern;
  std::string value = state.list->Find(pattern).value_or("");
  // The whole-word choice is stored as a leading kWholeWordMark in the value. A stored value of
  // that mark followed by "hi" shows "hi" with the box checked; a value without the mark shows as
  // is with the box cleared.
  bool wholeWord = !value.empty() && value[0] == kWholeWordMark;
  SetDlgItemTextA(dialog, kReplaceValueId, value.c_str() + (wholeWord ? 1 : 0));
  CheckDlgButton(dialog, kReplaceWholeWordId, wholeWord ? BST_CHECKED : BST_UNCHECKED);
  Protection protection = ProtectionOf(pattern);
  SetDlgItemTextA(dialog, kReplaceStatusId, std::string(ProtectionText(protection)).c_str());
  // Only WriteProtected entries lock the field and the check box; every other protection level
  // leaves them editable and only changes the status text.
  bool locked = protection == Protection::WriteProtected;
  SendDlgItemMessageA(dialog, kReplaceValueId, EM_SETREADONLY, locked, 0);
  EnableWindow(GetDlgItem(dialog, kReplaceWholeWordId), !locked);
}

// Stores what the fields show for the shown pattern.
void StoreEntry(HWND dialog, ReplaceState& state) {
  // An empty pattern, as at start with no initial pattern, has no entry to store.
  if (state.shown.empty()) return;
  std::string value = DialogItemText(dialog, kReplaceValueId, kReplacementValueLimit);
  // The mark is added only to non-empty text, so clearing the field still passes an empty value to
  // Set.
  if (!value.empty() && IsDlgButtonChecked(dialog, kReplaceWholeWordId) == BST_CHECKED) {
    value.insert(0, 1, kWholeWordMark);
  }
  // Worked out before Set, because after a successful Set the pattern would already be found.
  const bool adding = !value.empty() && !state.list->Find(state.shown);
  // The patterns are refilled only when Set reports a change. A failed addition to a full list
  // warns the user and otherwise does nothing.
  if (state.list->Set(state.shown, value)) {
    FillPatterns(dialog, *state.list);
  } else if (adding && state.list->Full()) {
    platform::Ask(std::string(kReplacementsFullText), "Replacements", platform::kAskOk | platform::kAskIconWarning);
  }
}

// Used for OK and Close alike, so Close also keeps the edit in the field; ShowReplacements ignores
// the result code.
void Close(HWND dialog, ReplaceState& state, INT_PTR result) {
  StoreEntry(dialog, state);
  state.list->Save(*state.ini);
  EndDialog(dialog, result);
}

INT_PTR CALLBACK ReplaceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ReplaceState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<ReplaceState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kReplacePatternId, CB_LIMITTEXT, kReplacementNameLimit, 0);
      SendDlgItemMessageA(dialog, kReplaceValueId, EM_LIMITTEXT, kReplacementValueLimit, 0);
      SetDlgItemTextA(dialog, kReplacePatternId, state->initial.c_str());
      FillPatterns(dialog, *state->list);
      ShowEntry(dialog, *state, state->initial);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kReplacePatternId:
          // During CBN_SELCHANGE the edit part still holds the old text, so the name is read from
          // the list item itself.
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            HWND box = GetDlgItem(dialog, kReplacePatternId);
            LRESULT index = SendMessageA(box, CB_GETCURSEL, 0, 0);
            if (index == CB_ERR) return TRUE;
            // One extra character makes room for the terminator that CB_GETLBTEXT writes; the
            // resize then trims the string back to the text.
            std::string name(size_t(SendMessageA(box, CB_GETLBTEXTLEN, WPARAM(index), 0)) + 1, '\0');
            SendMessageA(box, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(name.data()));
            name.resize(name.find('\0'));
            ShowEntry(dialog, *state, name);
          } else if (HIWORD(wParam) == CBN_EDITCHANGE) {
            // Each keystroke shows the entry of the typed pattern, or a blank unlocked field when
            // none exists.
            ShowEntry(dialog, *state, DialogItemText(dialog, kReplacePatternId, kReplacementNameLimit));
          }
          return TRUE;
        case kReplaceValueId:
          if (HIWORD(wParam) == EN_KILLFOCUS) StoreEntry(dialog, *state);
          return TRUE;
        case kReplaceResetId:
          if (platform::Ask(kReplaceResetQuestion, "Reset All to Default",
                            platform::kAskYesNo | platform::kAskIconQuestion) == platform::Answer::Yes) {
            state->list->Reset();
            FillPatterns(dialog, *state->list);
            // Shows the typed pattern again, so the fields reflect the reset list.
            ShowEntry(dialog, *state, DialogItemText(dialog, kReplacePatternId, kReplacementNameLimit));
          }
          return TRUE;
        case IDOK:
          Close(dialog, *state, IDOK);
          return TRUE;
        case IDCANCEL:
          Close(dialog, *state, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

void ShowReplacements(HWND owner, ReplacementList& list, const IniFile& ini, const char* initialPattern) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Replacements", 260, 150);
  dialog.Add("STATIC", "&Pattern", -1, SS_LEFT, 6, 8, 60, 10)
      .Add("COMBOBOX", "", kReplacePatternId, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 70, 6,
           184, 120)
      .Add("STATIC", "&Replacement", -1, SS_LEFT, 6, 26, 60, 10)
      .Add("EDIT", "", kReplaceValueId, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 70, 24,
           184, 44)
      .Add("BUTTON", "Only if the pattern is not part of another &word", kReplaceWholeWordId,
           BS_AUTOCHECKBOX | WS_TABSTOP, 70, 72, 184, 12)
      .Add("STATIC", "", kReplaceStatusId, SS_LEFT, 6, 90, 248, 10)
      .Add("STATIC", "To Delete an item, clear the Replacement field.", -1, SS_LEFT, 6, 104, 248, 10)
      .Add("BUTTON", "Reset All to Default", kReplaceResetId, BS_PUSHBUTTON | WS_TABSTOP, 6, 128, 90, 14)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 148, 128, 50, 14)
      .Add("BUTTON", "Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 204, 128, 50, 14);
  // A null initial pattern becomes empty, which shows a blank field that StoreEntry then leaves
  // alone.
  ReplaceState state{&list, &ini, initialPattern ? initialPattern : "", {}};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, ReplaceProc,
                          reinterpret_cast<LPARAM>(&state));
}
