/*
 * Subclasses an edit control, or a combo box's edit part, to add name completion and
 * Ctrl+Backspace word deletion. AttachNameCompletion allocates a Box, hangs it on the edit as a
 * window property and swaps in EditProc. At WM_NCDESTROY, EditProc closes any pop-up, restores the
 * old procedure, removes the property and deletes the Box. Releasing Right at the end of the text
 * asks CompleteAtCaret for a completion. One result is written back at once; several open a
 * topmost list-box pop-up under the edit, whose PopupProc finds the Box through GWLP_USERDATA and
 * writes the chosen name over the remembered word.
 */
#include "session/win32/name_completion_box.h"

#include <string>

#include "core/win32/guarded_procedure.h"
#include "session/name_completion.h"

namespace {

constexpr int kCommandListHeight = 88;

constexpr char kProperty[] = "CRVLNAMECOMPLETION";
constexpr int kPopupRows = 8;

// One per subclassed edit, owned through the window property. `popup` is non-null only while a
// pop-up is open.
struct Box {
  HWND edit = nullptr;
  WNDPROC editProc = nullptr;
  const NameSources* sources = nullptr;
  bool inputLine = false;
  bool swallowDelete = false;  // the character Ctrl+Backspace leaves behind
  HWND popup = nullptr;
  WNDPROC popupProc = nullptr;
  // The text and the word being completed while the pop-up is open.
  std::string text;
  size_t wordStart = 0;
  size_t wordLength = 0;
};

// Null for an edit with no completion attached.
Box* BoxOf(HWND edit) { return static_cast<Box*>(GetPropA(edit, kProperty)); }

std::string TextOf(HWND edit) {
  int length = GetWindowTextLengthA(edit);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void Show(HWND edit, const EditedText& edited) {
  SetWindowTextA(edit, edited.text.c_str());
  SendMessageA(edit, EM_SETSEL, edited.caret, edited.caret);
}

void ClosePopup(Box& b) {
  // The field is cleared before DestroyWindow, so WM_KILLFOCUS or WM_CLOSE arriving during the
  // destruction no longer matches the Box's pop-up and does not close it again.
  if (!b.popup) return;
  HWND popup = b.popup;
  b.popup = nullptr;
  DestroyWindow(popup);
}

void TakeChoice(Box& b) {
  // With no selection the row is LB_ERR and the name stays empty: the pop-up closes, the edit gets
  // the focus and its text is unchanged.
  LRESULT row = SendMessageA(b.popup, LB_GETCURSEL, 0, 0);
  std::string name;
  if (row >= 0) {
    LRESULT length = SendMessageA(b.popup, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    name.assign(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(b.popup, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<size_t>(length > 0 ? length : 0));
  }
  ClosePopup(b);
  SetFocus(b.edit);
  if (!name.empty())
    Show(b.edit, ReplaceWord(b.text, {b.wordStart, std::string_view(b.text).substr(b.wordStart, b.wordLength)}, name));
}

LRESULT CALLBACK PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* b = reinterpret_cast<Box*>(GetWindowLongPtrA(popup, GWLP_USERDATA));
  WNDPROC proc = b->popupProc;
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        TakeChoice(*b);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        ClosePopup(*b);
        SetFocus(b->edit);
        return 0;
      }
      break;
    case WM_LBUTTONUP: {
      // The list box handles the click first, so the selection is updated before TakeChoice reads
      // it.
      LRESULT result = CallWindowProcA(proc, popup, message, wParam, lParam);
      TakeChoice(*b);
      return result;
    }
    case WM_KILLFOCUS:
      // The close is posted and checked again at WM_CLOSE, so a pop-up that was replaced or closed
      // in the meantime is left alone.
      if (b->popup == popup) PostMessageA(popup, WM_CLOSE, 0, 0);
      break;
    case WM_CLOSE:
      if (b->popup == popup) ClosePopup(*b);
      // WM_CLOSE never reaches the list box's own procedure, so the pop-up is destroyed only
      // through ClosePopup.
      return 0;
  }
  return CallWindowProcA(proc, popup, message, wParam, lParam);
}

void OpenPopup(Box& b, const Completion& c) {
  ClosePopup(b);
  b.text = TextOf(b.edit);
  b.wordStart = c.word.start;
  b.wordLength = c.word.word.size();
  // The word's start comes back in client coordinates packed into two words, or -1 when there is
  // none. Only x is kept, because y is set to the bottom of the edit: a word starting at x 42 puts
  // the pop-up at 42, just below the edit.
  LRESULT at = SendMessageA(b.edit, EM_POSFROMCHAR, b.wordStart, 0);
  POINT corner = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (at == -1) corner = {0, 0};
  RECT client;
  GetClientRect(b.edit, &client);
  corner.y = client.bottom;
  ClientToScreen(b.edit, &corner);
  b.popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LISTBOX", "",
                            WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                            corner.x, corner.y, 160, 100, GetAncestor(b.edit, GA_ROOT), nullptr, nullptr, nullptr);
  if (!b.popup) return;
  SendMessageA(b.popup, WM_SETFONT, SendMessageA(b.edit, WM_GETFONT, 0, 0), FALSE);
  for (const std::string& name : c.choices)
    SendMessageA(b.popup, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(b.popup, LB_SETCURSEL, 0, 0);
  // Three choices give three rows plus the borders; twenty give eight rows with a scroll bar.
  int rows = static_cast<int>(c.choices.size() < kPopupRows ? c.choices.size() : kPopupRows);
  int height = rows * static_cast<int>(SendMessageA(b.popup, LB_GETITEMHEIGHT, 0, 0)) + 2 * GetSystemMetrics(SM_CYBORDER);
  // The slash commands' list is a fixed 160 by 88 pixels.
  if (SourceOf(c.word, b.inputLine) == CompletionSource::Commands) height = kCommandListHeight;
  SetWindowPos(b.popup, HWND_TOPMOST, corner.x, corner.y, 160, height, SWP_NOACTIVATE);
  // The Box is stored before the subclass, so PopupProc finds it on its first message.
  SetWindowLongPtrA(b.popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&b));
  b.popupProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(b.popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedProcedure<PopupProc>)));
  ShowWindow(b.popup, SW_SHOW);
  // The focus moves to the pop-up so that Enter and Escape reach PopupProc.
  SetFocus(b.popup);
}

void Complete(Box& b) {
  DWORD start = 0, end = 0;
  SendMessageA(b.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::string text = TextOf(b.edit);
  // Completion runs only with no selection and the caret at the very end; with the caret between
  // "hel" and "lo" nothing happens.
  if (start != end || end != text.size()) return;
  Completion c = CompleteAtCaret(text, end, *b.sources, b.inputLine, GetKeyState(VK_SHIFT) < 0);
  if (c.outcome == Completion::Completed) Show(b.edit, c.edited);
  if (c.outcome == Completion::Choices) OpenPopup(b, c);
}

bool DeleteWord(Box& b) {
  DWORD start = 0, end = 0;
  SendMessageA(b.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start != end) return false;
  Show(b.edit, DeleteWordBeforeCaret(TextOf(b.edit), end));
  return true;
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* b = BoxOf(edit);
  WNDPROC proc = b->editProc;
  switch (message) {
    case WM_KEYUP:
      // The key-up is used, so the caret has already moved before Right without Ctrl completes.
      if (wParam == VK_RIGHT && GetKeyState(VK_CONTROL) >= 0) Complete(*b);
      break;
    case WM_KEYDOWN:
      // With a selection DeleteWord returns false, and Ctrl+Backspace gets its default handling.
      if (wParam == VK_BACK && GetKeyState(VK_CONTROL) < 0 && DeleteWord(*b)) {
        b->swallowDelete = true;
        return 0;
      }
      break;
    case WM_CHAR:
      // Ctrl+Backspace also produces a 0x7F character. Only the character that follows the handled
      // key-down is dropped, because any other character clears the flag.
      if (b->swallowDelete && wParam == 0x7F) {
        b->swallowDelete = false;
        return 0;
      }
      b->swallowDelete = false;
      break;
    case WM_NCDESTROY:
      ClosePopup(*b);
      // The old procedure is restored before the Box is deleted, and the final message is passed
      // on to it.
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
      RemovePropA(edit, kProperty);
      delete b;
      return CallWindowProcA(proc, edit, message, wParam, lParam);
  }
  return CallWindowProcA(proc, edit, message, wParam, lParam);
}

HWND EditOf(HWND box) {
  char cls[32] = {};
  GetClassNameA(box, cls, sizeof cls);
  if (lstrcmpiA(cls, "Edit") == 0) return box;
  // For a combo box, the first child of the "Edit" class is the one subclassed.
  if (lstrcmpiA(cls, "ComboBox") == 0) return FindWindowExA(box, nullptr, "Edit", nullptr);
  return nullptr;
}

}  // namespace

bool AttachNameCompletion(HWND box, const NameSources* sources, bool inputLine) {
  HWND edit = EditOf(box);
  // Refuses a box that is neither an edit nor a combo box, null sources, and an edit that already
  // has completion, so an edit is never subclassed twice.
  if (!edit || !sources || BoxOf(edit)) return false;
  auto* b = new Box;
  b->edit = edit;
  b->sources = sources;
  b->inputLine = inputLine;
  SetPropA(edit, kProperty, b);
  b->editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedProcedure<EditProc>)));
  return true;
}

HWND CompletionPopup(HWND box) {
  HWND edit = EditOf(box);
  Box* b = edit ? BoxOf(edit) : nullptr;
  // Null when no completion is attached or no pop-up is open.
  return b ? b->popup : nullptr;
}
