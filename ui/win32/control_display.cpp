/*
 * Writes into a display control from the end: each insert first moves the selection to the end of
 * the text, so new text goes after everything already there. SetFormat only stores the format. For
 * the rich kinds, InsertText applies it to the empty selection just before the text replaces that
 * selection; the plain edit ignores it. Old lines are removed by selecting from the start up to a
 * line's first character and replacing that span with nothing.
 */
#include "ui/win32/control_display.h"

#include <richedit.h>

#include <string>

void ControlDisplay::SelectEnd() {
  int end = GetWindowTextLengthA(control_);
  SendMessageA(control_, EM_SETSEL, end, end);
}

void ControlDisplay::SetFormat(const CharFormat& format) { format_ = format; }

void ControlDisplay::InsertText(std::string_view text) {
  SelectEnd();
  if (kind_ != DisplayKind::PlainEdit) {
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                CFM_CHARSET | CFM_PROTECTED | CFM_LINK | CFM_SUPERSCRIPT;
    lstrcpynA(cf.szFaceName, format_.face, LF_FACESIZE);
    // Rich edit heights are in twips, 20 to a point, so 10 points gives 200.
    cf.yHeight = format_.pointSize * 20;
    cf.crTextColor = format_.colour;
    cf.bCharSet = static_cast<BYTE>(format_.charset);
    cf.dwEffects = (format_.bold ? CFE_BOLD : 0) | (format_.italic ? CFE_ITALIC : 0) |
                   (format_.underline ? CFE_UNDERLINE : 0) | (format_.strikeout ? CFE_STRIKEOUT : 0) |
                   (format_.protect ? CFE_PROTECTED : 0) | (format_.link ? CFE_LINK : 0) |
                   (format_.superscript ? CFE_SUPERSCRIPT : 0);
    // 0xFFFFFFFF means no background of its own, so CFM_BACKCOLOR stays out of the mask.
    if (format_.background != 0xFFFFFFFF) {
      cf.dwMask |= CFM_BACKCOLOR;
      cf.crBackColor = format_.background;
    }
    SendMessageA(control_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  }
  // EM_REPLACESEL needs a null-terminated string, which a string_view need not be.
  std::string copy(text);
  SendMessageA(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(copy.c_str()));
}

void ControlDisplay::InsertPicture(int picture) { InsertText("[" + std::to_string(picture) + "]"); }

int ControlDisplay::LineCount() { return static_cast<int>(SendMessageA(control_, EM_GETLINECOUNT, 0, 0)); }

void ControlDisplay::RemoveFirstLines(int count) {
  // EM_LINEINDEX gives -1 past the last line, so asking to remove more lines than exist empties
  // the whole display.
  LRESULT end = SendMessageA(control_, EM_LINEINDEX, count, 0);
  if (end < 0) end = GetWindowTextLengthA(control_);
  SendMessageA(control_, EM_SETSEL, 0, end);
  SendMessageA(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
}

void ControlDisplay::ScrollToEnd() {
  SelectEnd();
  SendMessageA(control_, EM_SCROLLCARET, 0, 0);
}

HWND CreateDisplayControl(HWND parent, int id, DisplayKind kind, bool verticalScrollBar) {
  DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL |
                (verticalScrollBar ? WS_VSCROLL : 0);
  HWND control = CreateWindowExA(WS_EX_CLIENTEDGE, DisplayClassName(kind), "", style, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (!control) return nullptr;
  // The plain edit takes its limit in wParam, where 0 means the largest; the rich edit reads its
  // limit from lParam.
  SendMessageA(control, kind == DisplayKind::PlainEdit ? EM_SETLIMITTEXT : EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  return control;
}
