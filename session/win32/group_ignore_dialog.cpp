/*
 * Runs the modal group ignore dialog and ties it to a GroupIgnoreReload that runs on a worker.
 * Reload stores the fields, starts the load with the dialog as its watcher, and disables the load
 * controls. kReloadProgressMessage then makes TakeProgress drain statuses until the load ends,
 * when the controls come back and the names are relisted. GroupDialog lives on
 * RunGroupIgnoreDialog's stack and reaches GroupProc through DWLP_USER. A load outlives a closed
 * dialog, since WM_DESTROY only stops watching, and g_lastReload lets a reopened dialog follow it.
 */
#include "session/win32/group_ignore_dialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "session/chat_filters.h"
#include "session/group_ignore_reload.h"
#include "session/group_ignore_settings.h"
#include "session/win32/dialog_template.h"

namespace {

// A listed entry of this length or more is not listed (the display says so).
constexpr size_t kLongestListed = 2048;
// The reload's worker tells that a status or the end waits (GroupIgnoreReload::Take).
constexpr UINT kReloadProgressMessage = WM_APP + 1;
// The controls that start a load or change what it loads: off while one runs.
constexpr int kLoadControls[] = {kGroupReloadId, kGroupListId, kGroupVetoId, kGroupDaysId, IDOK};

// The dialog's state; filters and ini are borrowed from RunGroupIgnoreDialog's caller for as long
// as the dialog runs.
struct GroupDialog {
  ChatFilters* filters;
  const IniFile* ini;
  HWND chatWindow;
  std::shared_ptr<GroupIgnoreReload> reload;  // the load this dialog follows, while it runs
};

// The last reload started from the dialog (user-interface thread only): a
// dialog opened while it still runs follows it instead of starting another.
std::weak_ptr<GroupIgnoreReload> g_lastReload;


// Redraw is off while the list is emptied and refilled, so it repaints once at the end. A name of
// kLongestListed characters or more is left out and reported as an error line in the chat display.
void ShowNames(HWND dialog, const GroupDialog& state) {
  HWND list = GetDlgItem(dialog, kGroupNamesId);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : state.filters->GroupIgnores().Names()) {
    if (name.size() >= kLongestListed) {
      ChatPrint(state.chatWindow, LineStyle::Error, "!!! internal error line too long\r\n");
      continue;
    }
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// A days box that is empty or does not parse gives 0, and a larger number is cut to
// kMaxGroupIgnoreDays. The source texts are read at most kGroupSourceLength characters long, which
// is also the limit their boxes take.
GroupIgnoreSettings Read(HWND dialog) {
  GroupIgnoreSettings settings;
  settings.sources.list = DialogItemText(dialog, kGroupListId, kGroupSourceLength);
  settings.sources.veto = DialogItemText(dialog, kGroupVetoId, kGroupSourceLength);
  BOOL ok = FALSE;
  UINT days = GetDlgItemInt(dialog, kGroupDaysId, &ok, FALSE);
  settings.days = ok ? static_cast<int>(std::min<UINT>(days, kMaxGroupIgnoreDays)) : 0;
  settings.autoload = IsDlgButtonChecked(dialog, kGroupAutoId) == BST_CHECKED;
  return settings;
}

void SetStatus(HWND dialog, const std::string& text) { SetDlgItemTextA(dialog, kGroupStatusId, text.c_str()); }

void ShowLoading(HWND dialog, bool loading) {
  // The focus leaves a control before it is disabled, so the keys still work.
  if (loading) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kGroupNamesId)), TRUE);
  // IDOK is among these, so Close is disabled during a load, while Escape still sends IDCANCEL.
  for (int id : kLoadControls) EnableWindow(GetDlgItem(dialog, id), !loading);
}

// True only while the dialog follows a load that still reports itself running.
bool Loading(const GroupDialog& state) { return state.reload && state.reload->Running(); }

// Takes a share of the load, so it stays alive while followed, disables the load controls, and
// makes this dialog the receiver of its progress messages.
void Follow(HWND dialog, GroupDialog& state, std::shared_ptr<GroupIgnoreReload> reload) {
  state.reload = std::move(reload);
  ShowLoading(dialog, true);
  state.reload->Watch(dialog);
}

// A second press while a load runs does nothing.
void Reload(HWND dialog, GroupDialog& state) {
  if (Loading(state)) return;
  StoreGroupIgnoreSettings(*state.ini, Read(dialog));
  // The request uses the settings as read back after storing, not the raw fields.
  const GroupIgnoreSettings settings = CurrentGroupIgnoreSettings();
  // With no list source nothing starts, and the status line keeps its text.
  if (settings.sources.list.empty()) return;
  GroupIgnoreReload::Request request{state.filters, state.chatWindow, settings.sources, settings.days};
  std::shared_ptr<GroupIgnoreReload> reload =
      GroupIgnoreReload::Start(std::move(request), nullptr, kReloadProgressMessage);
  SetStatus(dialog, reload ? "" : "failed to start the load");
  if (!reload) return;
  // A weak pointer, so this record never keeps an ended load alive.
  g_lastReload = reload;
  Follow(dialog, state, std::move(reload));
}

// The reload's statuses as they come; at its end the controls come back and
// the list shows what was loaded.
void TakeProgress(HWND dialog, GroupDialog& state) {
  // A progress message arriving after the dialog stopped following is ignored.
  if (!state.reload) return;
  GroupIgnoreReload::Progress progress = state.reload->Take();
  for (const std::string& status : progress.statuses) {
    SetStatus(dialog, status);
    // Each status is painted as soon as it is set, so each one in a batch shows before the next
    // replaces it; the last one stays.
    UpdateWindow(GetDlgItem(dialog, kGroupStatusId));
  }
  if (!progress.ended) return;
  // The watcher is cleared before the share is dropped, so the ended load sends no more messages
  // here.
  state.reload->Watch(nullptr);
  state.reload.reset();
  ShowLoading(dialog, false);
  ShowNames(dialog, state);
}

INT_PTR CALLBACK GroupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is null until WM_INITDIALOG stores it, and earlier messages get the default
  // handling.
  auto* state = reinterpret_cast<GroupDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!state && message != WM_INITDIALOG) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      state = reinterpret_cast<GroupDialog*>(lParam);
      GroupIgnoreSettings settings = CurrentGroupIgnoreSettings();
      SendDlgItemMessageA(dialog, kGroupListId, EM_LIMITTEXT, kGroupSourceLength, 0);
      SendDlgItemMessageA(dialog, kGroupVetoId, EM_LIMITTEXT, kGroupSourceLength, 0);
      SendDlgItemMessageA(dialog, kGroupDaysId, EM_LIMITTEXT, 3, 0);
      SetDlgItemTextA(dialog, kGroupListId, settings.sources.list.c_str());
      SetDlgItemTextA(dialog, kGroupVetoId, settings.sources.veto.c_str());
      SetDlgItemInt(dialog, kGroupDaysId, static_cast<UINT>(settings.days), FALSE);
      CheckDlgButton(dialog, kGroupAutoId, settings.autoload ? BST_CHECKED : BST_UNCHECKED);
      ShowNames(dialog, *state);
      // A load started by an earlier dialog that is still running is followed rather than
      // restarted, beginning with its last status. FALSE is returned because ShowLoading already
      // moved the focus, and TRUE would let the dialog manager move it again.
      if (std::shared_ptr<GroupIgnoreReload> running = g_lastReload.lock(); running && running->Running()) {
        SetStatus(dialog, running->LastStatus());
        Follow(dialog, *state, std::move(running));
        return FALSE;  // the focus is set
      }
      return TRUE;
    }
    case kReloadProgressMessage: TakeProgress(dialog, *state); return TRUE;
    // Shows the busy arrow during a load. DWLP_MSGRESULT TRUE reports that the cursor is set, so
    // the default handling does not put the arrow back.
    case WM_SETCURSOR:
      if (!Loading(*state)) break;
      SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kGroupReloadId: Reload(dialog, *state); return TRUE;
        case IDOK:
          if (Loading(*state)) return TRUE;  // Enter while a load runs
          [[fallthrough]];
        // Escape and the close box also store the fields, and the dialog always ends with IDOK.
        case IDCANCEL:
          StoreGroupIgnoreSettings(*state->ini, Read(dialog));
          EndDialog(dialog, IDOK);
          return TRUE;
      }
      break;
    case WM_DESTROY:
      // However the dialog goes (Close, Escape, the close box, its owner
      // closing), the load goes on without it.
      if (state->reload) state->reload->Watch(nullptr);
      break;
  }
  return FALSE;
}

}  // namespace

// Positions and sizes are in dialog units. The state on this stack outlives the dialog, because
// DialogBoxIndirectParamA returns only after the dialog has ended.
void RunGroupIgnoreDialog(HWND owner, ChatFilters& filters, const IniFile& ini, HWND chatWindow) {
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Group Ignore", 280, 200);
  dialog.Add("STATIC", "Load &Ignore list from:", -1, SS_LEFT, 8, 8, 264, 10)
      .Add("EDIT", "", kGroupListId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 19, 264, 12)
      .Add("STATIC", "Load '&Never Ignore' list from:", -1, SS_LEFT, 8, 36, 264, 10)
      .Add("EDIT", "", kGroupVetoId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 47, 264, 12)
      .Add("STATIC", "&Skip ignores that are more than", -1, SS_LEFT, 8, 66, 112, 10)
      .Add("EDIT", "", kGroupDaysId, ES_NUMBER | WS_BORDER | WS_TABSTOP, 122, 64, 22, 12)
      .Add("STATIC", "days old.", -1, SS_LEFT, 148, 66, 50, 10)
      .Add("BUTTON", "&Autoload at startup", kGroupAutoId, BS_AUTOCHECKBOX | WS_TABSTOP, 8, 80, 120, 10)
      .Add("BUTTON", "&Reload Now", kGroupReloadId, BS_PUSHBUTTON | WS_TABSTOP, 8, 94, 60, 14)
      .Add("STATIC", "", kGroupStatusId, SS_LEFT | SS_SUNKEN, 74, 96, 198, 10)
      .Add("STATIC", "The Lame List", -1, SS_LEFT, 8, 114, 120, 10)
      .Add("LISTBOX", "", kGroupNamesId, LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 125,
           200, 68)
      .Add("BUTTON", "Close", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 179, 50, 14);
  GroupDialog state{&filters, &ini, chatWindow, nullptr};
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, GroupProc, reinterpret_cast<LPARAM>(&state));
}
