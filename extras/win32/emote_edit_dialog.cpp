/*
 * Builds the Edit Emote dialog in memory and runs it modally. The result is written into an
 * EditState that lives on EditEmote's stack, and EditProc reaches it through the dialog's
 * DWLP_USER slot. WM_INITDIALOG stores the state there and fills the three fields from the initial
 * ones. OK reads the fields back, combines them with the initial ones through WholeFields and
 * checks them with EmoteFieldsProblem; the dialog ends only when no problem is reported. Notepad
 * and Cancel end the dialog at once.
 */
#include "extras/win32/emote_edit_dialog.h"

#include "platform/ask.h"
#include "session/win32/dialog_template.h"

namespace {

// The initial fields are kept for the whole run so that TakeFields can hand them to WholeFields
// together with the fields as edited.
struct EditState {
  EmoteFields initial;
  // Starts as a default EmoteEditResult, so any exit other than OK or Notepad, including the
  // caption's close box (sent as IDCANCEL), reports Cancelled.
  EmoteEditResult result;
};

EmoteFields Fields(HWND dialog) {
  return {DialogItemText(dialog, kEmoteEditNameId, kEmoteNameLimit),
          DialogItemText(dialog, kEmoteEditSelfId, kEmoteTextLimit),
          DialogItemText(dialog, kEmoteEditPersonId, kEmoteTextLimit)};
}

void Fill(HWND dialog, const EmoteFields& fields) {
  const struct {
    int id;
    size_t limit;
    const std::string& text;
  } items[] = {{kEmoteEditNameId, kEmoteNameLimit, fields.name},
               {kEmoteEditSelfId, kEmoteTextLimit, fields.self},
               {kEmoteEditPersonId, kEmoteTextLimit, fields.person}};
  for (const auto& item : items) {
    SendDlgItemMessageA(dialog, item.id, EM_LIMITTEXT, item.limit, 0);
    // EM_LIMITTEXT limits only what the user types, not text placed with SetDlgItemTextA. The
    // substr keeps a 600-character text down to 512, so the field never starts out holding more
    // than it can accept.
    SetDlgItemTextA(dialog, item.id, item.text.substr(0, item.limit).c_str());
  }
}

// OK: the fields are taken when they make a line that reads back whole.
void TakeFields(HWND dialog, EditState& state) {
  EmoteFields fields = WholeFields(Fields(dialog), state.initial);
  // A non-null problem string is shown as a warning and the function returns without EndDialog, so
  // the dialog stays open with the user's edits intact.
  if (const char* problem = EmoteFieldsProblem(fields)) {
    platform::Ask(problem, kEmoteEditTitle, platform::kAskOk | platform::kAskIconWarning);
    return;
  }
  state.result = {EmoteEditChoice::Ok, std::move(fields)};
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK EditProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // DWLP_USER is zero until WM_INITDIALOG stores the pointer, so state is null for earlier
  // messages; only WM_INITDIALOG and WM_COMMAND use it.
  auto* state = reinterpret_cast<EditState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<EditState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Fill(dialog, state->initial);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          TakeFields(dialog, *state);
          return TRUE;
        case kEmoteEditNotepadId:
          // Only the choice changes; the fields stay empty because the file is going to be opened
          // in Notepad instead.
          state->result.choice = EmoteEditChoice::Notepad;
          EndDialog(dialog, kEmoteEditNotepadId);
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

EmoteEditResult EditEmote(HWND owner, const EmoteFields& initial) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, kEmoteEditTitle, 280, 150);
  dialog.Add("STATIC", "Emote &name", -1, SS_LEFT, 6, 8, 70, 10)
      .Add("EDIT", "", kEmoteEditNameId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, 6, 194, 12)
      .Add("STATIC", "Emote to &self", -1, SS_LEFT, 6, 26, 70, 10)
      .Add("EDIT", "", kEmoteEditSelfId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, 24, 194, 12)
      .Add("STATIC", "Emote to &Person", -1, SS_LEFT, 6, 44, 70, 10)
      .Add("EDIT", "", kEmoteEditPersonId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 80, 42, 194, 12)
      .Add("STATIC", kEmoteEditHelp, kEmoteEditHelpId, SS_LEFT, 6, 64, 268, 50)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 128, 52, 14)
      .Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 164, 128, 52, 14)
      .Add("BUTTON", kEmoteEditNotepadButton, kEmoteEditNotepadId, BS_PUSHBUTTON | WS_TABSTOP, 222, 128, 52, 14);
  EditState state{initial, {}};
  // Blocks until EndDialog; the dialog's return value is ignored because the procedure has already
  // written the outcome into `state`.
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, EditProc, reinterpret_cast<LPARAM>(&state));
  return state.result;
}
