/*
 * Runs the Blender as a modal dialog built from an in-memory template. ShowBlender copies the
 * user's set and depth into a Blender record on its own stack and passes its address to
 * BlenderProc, which keeps it in DWLP_USER from WM_INITDIALOG on. The list, channel sliders, mode
 * radios and depth slider all edit that copy, and each change repaints the owner-drawn preview
 * strip from it. Commit writes the copy, the typed name and the auto-show check into the UserBlend
 * and saves it to the settings. Apply, OK and Cancel all commit, so closing keeps the edits.
 */
#include "session/win32/blender_dialog.h"

#include <commctrl.h>

#include <array>

#include "core/settings.h"
#include "session/blend_editing.h"
#include "session/win32/dialog_template.h"

namespace {

// Passed to PreviewPattern with the tick count; DrawPreview gives each character of the returned
// pattern one cell of the strip.
constexpr size_t kPreviewLength = 48;
// The Lighter/Darker step without Ctrl, and also the page size of the channel sliders, so Page
// Up/Down and the buttons move a channel by the same amount.
constexpr int kShadeStep = 16;
// Index c selects byte c of a colour: red in bits 0–7, green in 8–15, blue in 16–23, the layout
// CreateSolidBrush reads. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
constexpr std::array<int, 3> kChannelIds = {kBlendRedId, kBlendGreenId, kBlendBlueId};
// Radio m gets id kBlendModeFirstId + m, and OnCommand casts id - kBlendModeFirstId to BlendMode,
// so this order is the order of the mode values.
constexpr std::array<const char*, 4> kModeNames = {"Blended", "Alternating", "Chunky", "Funky"};

// The dialog's working state. blend and ini point to the caller's objects, which outlive the modal
// loop. set and depth are the edited copies that reach the blend only through Commit.
struct Blender {
  UserBlend* blend;
  const IniFile* ini;
  std::string chatName;
  BlendSet set;
  int depth;
  std::string preview;
};

// LB_ERR becomes -1. Callers still check the row against the colour count.
int Selected(HWND dialog) {
  LRESULT row = SendDlgItemMessageA(dialog, kBlendListId, LB_GETCURSEL, 0, 0);
  return row == LB_ERR ? -1 : int(row);
}

std::string NameText(HWND dialog) {
  // The buffer holds the name limit plus the terminator. CB_LIMITTEXT already caps typing at
  // kBlendNameLimit.
  char text[kBlendNameLimit + 2] = {};
  GetDlgItemTextA(dialog, kBlendNameId, text, sizeof text);
  return text;
}

// Shows the selected colour on the three channel sliders.
void ShowChannels(HWND dialog, const Blender& b) {
  int row = Selected(dialog);
  // With no valid row, all three sliders show 0.
  uint32_t colour = row >= 0 && size_t(row) < b.set.colours.size() ? b.set.colours[size_t(row)] : 0;
  for (size_t c = 0; c < kChannelIds.size(); ++c) {
    SendDlgItemMessageA(dialog, kChannelIds[c], TBM_SETPOS, TRUE, LPARAM(colour >> (8 * c) & 0xFF));
  }
}

// Rebuilds the list from b.set.colours after every change to it, selects `select` (-1 leaves no
// selection), then syncs the sliders and the preview.
void FillList(HWND dialog, const Blender& b, int select) {
  HWND list = GetDlgItem(dialog, kBlendListId);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (uint32_t colour : b.set.colours) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ColourText(colour).c_str()));
  }
  SendMessageA(list, LB_SETCURSEL, WPARAM(select), 0);
  ShowChannels(dialog, b);
  InvalidateRect(GetDlgItem(dialog, kBlendPreviewId), nullptr, TRUE);
}

void ShowDepth(HWND dialog, const Blender& b) {
  SendDlgItemMessageA(dialog, kBlendDepthId, TBM_SETPOS, TRUE, b.depth);
  SetDlgItemTextA(dialog, kBlendDepthTextId, std::string(DepthText(b.depth)).c_str());
  InvalidateRect(GetDlgItem(dialog, kBlendPreviewId), nullptr, TRUE);
}

void ShowSet(HWND dialog, Blender& b) {
  // The mode's value is its radio's offset from kBlendModeFirstId. The first colour is selected,
  // or none when the set is empty.
  CheckRadioButton(dialog, kBlendModeFirstId, kBlendModeFirstId + 3, kBlendModeFirstId + int(b.set.mode));
  FillList(dialog, b, b.set.colours.empty() ? -1 : 0);
}

void FillNames(HWND dialog, const Blender& b) {
  HWND box = GetDlgItem(dialog, kBlendNameId);
  // CB_RESETCONTENT also empties the combo's edit field, so the typed name is saved first and put
  // back afterwards.
  std::string typed = NameText(dialog);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : UserBlend::SavedNames(*b.ini)) {
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SetWindowTextA(box, typed.c_str());
}

// Stores the dialog's set into the user's blend and the settings.
void Commit(HWND dialog, Blender& b) {
  b.blend->SetSet(b.set);
  b.blend->SetDepth(b.depth);
  b.blend->SetName(NameText(dialog));
  b.blend->SetAutoShow(IsDlgButtonChecked(dialog, kBlendAutoShowId) == BST_CHECKED);
  b.blend->Save(*b.ini);
  // Refills the drop-down so that a name saved just now can be picked from it.
  FillNames(dialog, b);
}

void DrawPreview(const DRAWITEMSTRUCT& item, const Blender& b) {
  // Cells for spaces are skipped and stay white.
  FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  std::vector<uint32_t> colours = PreviewColours(b.set, b.depth, b.preview);
  int width = item.rcItem.right - item.rcItem.left;
  for (size_t i = 0; i < b.preview.size(); ++i) {
    if (b.preview[i] == ' ') continue;
    RECT cell = item.rcItem;
    // Edges come from i and i + 1 with integer division, so the cells tile the strip with no gaps.
    // For example, with a width of 100 and 48 characters, cell 11 spans 22..25 and the last cell
    // ends exactly at 100.
    cell.left = item.rcItem.left + int(i) * width / int(b.preview.size());
    cell.right = item.rcItem.left + int(i + 1) * width / int(b.preview.size());
    // One brush per cell, deleted right after filling so no GDI object is left over.
    HBRUSH brush = CreateSolidBrush(colours[i]);
    FillRect(item.hDC, &cell, brush);
    DeleteObject(brush);
  }
}

void EditColour(HWND dialog, Blender& b, uint32_t colour) {
  int row = Selected(dialog);
  // Without a valid selection the colour is not stored.
  if (row < 0 || size_t(row) >= b.set.colours.size()) return;
  b.set.colours[size_t(row)] = colour;
  FillList(dialog, b, row);
}

bool OnCommand(HWND dialog, Blender& b, int id, int code) {
  // Read once before the switch. The add, delete and move helpers receive this row, possibly -1,
  // and the row each returns becomes FillList's selection.
  int row = Selected(dialog);
  switch (id) {
    case kBlendListId:
      if (code == LBN_SELCHANGE) ShowChannels(dialog, b);
      return true;
    case kBlendAddId:
      FillList(dialog, b, AddBlendColour(b.set.colours, row));
      return true;
    case kBlendDeleteId:
      FillList(dialog, b, DeleteBlendColour(b.set.colours, row));
      return true;
    case kBlendUpId:
    case kBlendDownId:
      FillList(dialog, b, MoveBlendColour(b.set.colours, row, id == kBlendUpId ? -1 : 1));
      return true;
    case kBlendLighterId:
    case kBlendDarkerId: {
      if (row < 0) return true;
      // GetKeyState is negative while Ctrl is held, which gives a fine step of 1 instead of
      // kShadeStep.
      int step = GetKeyState(VK_CONTROL) < 0 ? 1 : kShadeStep;
      EditColour(dialog, b, ShadeColour(b.set.colours[size_t(row)], id == kBlendLighterId ? step : -step));
      return true;
    }
    case kBlendNameId:
      // When CBN_SELCHANGE arrives, the edit field still holds the old text, so the name is read
      // from the chosen list item. Items longer than the buffer are ignored. Loading replaces the
      // edited set but not the depth.
      if (code == CBN_SELCHANGE) {
        HWND box = GetDlgItem(dialog, kBlendNameId);
        LRESULT index = SendMessageA(box, CB_GETCURSEL, 0, 0);
        char name[kBlendNameLimit + 2] = {};
        if (index == CB_ERR || SendMessageA(box, CB_GETLBTEXTLEN, WPARAM(index), 0) > LRESULT(kBlendNameLimit)) {
          return true;
        }
        SendMessageA(box, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(name));
        b.blend->LoadSet(*b.ini, name);
        b.set = b.blend->Set();
        ShowSet(dialog, b);
      }
      return true;
    case kBlendChatNameId:
      // The Chat ID is cut to the same limit as a typed name.
      SetDlgItemTextA(dialog, kBlendNameId, b.chatName.substr(0, kBlendNameLimit).c_str());
      return true;
    case kBlendApplyId:
      Commit(dialog, b);
      return true;
    case IDOK:
    // Cancel and the close box commit as well; only the end code differs.
    case IDCANCEL:
      Commit(dialog, b);
      EndDialog(dialog, id);
      return true;
  }
  // The four radio ids follow kBlendModeFirstId. Changing the mode repaints only the preview,
  // because the list and the sliders do not depend on it.
  if (id >= kBlendModeFirstId && id < kBlendModeFirstId + 4 && code == BN_CLICKED) {
    b.set.mode = static_cast<BlendMode>(id - kBlendModeFirstId);
    InvalidateRect(GetDlgItem(dialog, kBlendPreviewId), nullptr, TRUE);
    return true;
  }
  return false;
}

// Handles WM_HSCROLL from any of the four trackbars. The depth slider sets b.depth. A channel
// slider replaces only its own byte of the selected colour: for example, 0x00336699 with green
// moved to 0x10 is masked to 0x00330099 and becomes 0x00331099.
void OnSlider(HWND dialog, Blender& b, HWND slider) {
  int id = GetDlgCtrlID(slider);
  int position = int(SendMessageA(slider, TBM_GETPOS, 0, 0));
  if (id == kBlendDepthId) {
    b.depth = position;
    ShowDepth(dialog, b);
    return;
  }
  int row = Selected(dialog);
  if (row < 0) return;
  for (size_t c = 0; c < kChannelIds.size(); ++c) {
    if (kChannelIds[c] != id) continue;
    uint32_t colour = b.set.colours[size_t(row)] & ~(0xFFu << (8 * c));
    EditColour(dialog, b, colour | uint32_t(position & 0xFF) << (8 * c));
  }
}

INT_PTR CALLBACK BlenderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is null for messages that arrive before WM_INITDIALOG stores the pointer, hence the `b
  // &&` checks below.
  auto* b = reinterpret_cast<Blender*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      b = reinterpret_cast<Blender*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      for (int id : kChannelIds) {
        // Channels run 0..255. Arrow keys move by 1 and page keys by kShadeStep.
        SendDlgItemMessageA(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
        SendDlgItemMessageA(dialog, id, TBM_SETLINESIZE, 0, 1);
        SendDlgItemMessageA(dialog, id, TBM_SETPAGESIZE, 0, kShadeStep);
      }
      SendDlgItemMessageA(dialog, kBlendDepthId, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxDepth));
      SendDlgItemMessageA(dialog, kBlendNameId, CB_LIMITTEXT, kBlendNameLimit, 0);
      SetDlgItemTextA(dialog, kBlendNameId, b->blend->Name().c_str());
      CheckDlgButton(dialog, kBlendAutoShowId, b->blend->AutoShow() ? BST_CHECKED : BST_UNCHECKED);
      // Runs after the saved name is placed in the box, so FillNames keeps that name as the typed
      // text.
      FillNames(dialog, *b);
      ShowSet(dialog, *b);
      ShowDepth(dialog, *b);
      return TRUE;
    case WM_COMMAND:
      if (b && OnCommand(dialog, *b, LOWORD(wParam), HIWORD(wParam))) return TRUE;
      break;
    case WM_HSCROLL:
      if (b && lParam) OnSlider(dialog, *b, reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      // For WM_DRAWITEM, wParam is the id of the owner-drawn control.
      if (b && wParam == kBlendPreviewId) {
        DrawPreview(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *b);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

void ShowBlender(HWND owner, UserBlend& blend, const IniFile& ini, const std::string& chatName) {
  // Trackbars belong to the common-control bar classes, which must be registered before the
  // template is instantiated.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  Blender b{&blend, &ini, chatName, blend.Set(), blend.Depth(), PreviewPattern(GetTickCount(), kPreviewLength)};
  // Proposed colours fill only the copy; they reach the blend only if the dialog commits.
  if (b.set.colours.empty()) b.set.colours = ProposedBlendColours();

  // Positions and sizes are in dialog units.
  DialogTemplate dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, "Blender", 300, 214);
  dialog.Add("STATIC", "&Color List", -1, SS_LEFT, 6, 6, 80, 10)
      .Add("LISTBOX", "", kBlendListId, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6, 18, 80, 100)
      .Add("BUTTON", "&Add", kBlendAddId, BS_PUSHBUTTON | WS_TABSTOP, 6, 120, 38, 14)
      .Add("BUTTON", "&Delete", kBlendDeleteId, BS_PUSHBUTTON | WS_TABSTOP, 48, 120, 38, 14)
      .Add("BUTTON", "Up", kBlendUpId, BS_PUSHBUTTON | WS_TABSTOP, 6, 138, 38, 14)
      .Add("BUTTON", "Down", kBlendDownId, BS_PUSHBUTTON | WS_TABSTOP, 48, 138, 38, 14)
      .Add("STATIC", "&R", -1, SS_LEFT, 94, 20, 10, 10)
      .Add(TRACKBAR_CLASSA, "", kBlendRedId, TBS_HORZ | WS_TABSTOP, 104, 18, 150, 16)
      .Add("STATIC", "&G", -1, SS_LEFT, 94, 40, 10, 10)
      .Add(TRACKBAR_CLASSA, "", kBlendGreenId, TBS_HORZ | WS_TABSTOP, 104, 38, 150, 16)
      .Add("STATIC", "&B", -1, SS_LEFT, 94, 60, 10, 10)
      .Add(TRACKBAR_CLASSA, "", kBlendBlueId, TBS_HORZ | WS_TABSTOP, 104, 58, 150, 16)
      .Add("BUTTON", "Lighter", kBlendLighterId, BS_PUSHBUTTON | WS_TABSTOP, 258, 18, 36, 14)
      .Add("BUTTON", "Darker", kBlendDarkerId, BS_PUSHBUTTON | WS_TABSTOP, 258, 38, 36, 14);
  for (int m = 0; m < 4; ++m) {
    dialog.Add("BUTTON", kModeNames[size_t(m)], kBlendModeFirstId + m,
               BS_AUTORADIOBUTTON | WS_TABSTOP | (m == 0 ? WS_GROUP : 0), short(94 + 50 * m), 80, 48, 12);
  }
  dialog.Add("STATIC", "Slow PC", -1, SS_LEFT, 94, 100, 30, 10)
      .Add(TRACKBAR_CLASSA, "", kBlendDepthId, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP | WS_GROUP, 124, 96, 130, 18)
      .Add("STATIC", "Fast PC", -1, SS_LEFT, 258, 100, 36, 10)
      .Add("STATIC", "", kBlendDepthTextId, SS_CENTER, 94, 116, 200, 10)
      .Add("STATIC", "Name", -1, SS_LEFT, 94, 136, 30, 10)
      .Add("COMBOBOX", "", kBlendNameId, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 124, 134, 110,
           100)
      .Add("BUTTON", "Name (Chat ID)", kBlendChatNameId, BS_PUSHBUTTON | WS_TABSTOP, 238, 134, 56, 14)
      .Add("STATIC", "", kBlendPreviewId, SS_OWNERDRAW, 6, 158, 288, 14)
      .Add("BUTTON", "Show me this each time I set or Ctrl+Click the rainbow button.", kBlendAutoShowId,
           BS_AUTOCHECKBOX | WS_TABSTOP, 6, 178, 288, 12)
      .Add("BUTTON", "Apply", kBlendApplyId, BS_PUSHBUTTON | WS_TABSTOP, 188, 196, 50, 14)
      .Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 244, 196, 50, 14);
  // Returns only after EndDialog, so `b` on this stack stays valid for every message the procedure
  // handles.
  DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), owner, BlenderProc, reinterpret_cast<LPARAM>(&b));
}
