/*
 * Builds a DLGTEMPLATE as a vector of 16-bit words. The constructor writes the header with an item
 * count of zero and remembers where that count sits. Each Add aligns to a DWORD boundary, appends
 * one item with its class and text as wide strings, and increments the count in place. Get aligns
 * once more and returns a pointer into the vector, which a later Add may move.
 */
#include "session/win32/dialog_template.h"

DialogTemplate::DialogTemplate(DWORD style, const std::string& title, short width, short height) {
  // The header ends with a point size and a face name, and the dialog manager reads them only when
  // DS_SETFONT is set.
  style |= DS_SETFONT;
  Word(LOWORD(style));
  Word(HIWORD(style));
  Word(0);  // extended style
  Word(0);
  // This index lets Add increment the item count where it sits.
  countAt_ = words_.size();
  Word(0);  // item count
  Word(0);  // x, y, cx, cy
  Word(0);
  Word(static_cast<WORD>(width));
  Word(static_cast<WORD>(height));
  Word(0);  // no menu
  Word(0);  // the system dialog class
  Text(title);
  Word(8);
  Text("MS Shell Dlg");
}

void DialogTemplate::Word(WORD w) { words_.push_back(w); }

void DialogTemplate::Text(const std::string& text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  // When the conversion fails, the one-character buffer still writes a lone terminator, so the
  // template keeps its shape.
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  for (wchar_t c : wide) Word(static_cast<WORD>(c));  // the terminator included
}

void DialogTemplate::Align() {
  if (words_.size() % 2) Word(0);  // items start on a DWORD boundary
}

DialogTemplate& DialogTemplate::Add(const char* windowClass, const std::string& text, int id, DWORD style, short x,
                                    short y, short width, short height) {
  Align();
  style |= WS_CHILD | WS_VISIBLE;
  Word(LOWORD(style));
  Word(HIWORD(style));
  Word(0);  // extended style
  Word(0);
  Word(static_cast<WORD>(x));
  Word(static_cast<WORD>(y));
  Word(static_cast<WORD>(width));
  Word(static_cast<WORD>(height));
  Word(static_cast<WORD>(id));
  Text(windowClass);
  Text(text);
  Word(0);  // no creation data
  // The count is bumped only after the item is complete.
  ++words_[countAt_];
  return *this;
}

const DLGTEMPLATE* DialogTemplate::Get() {
  Align();
  return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
}

std::string DialogItemText(HWND dialog, int id, size_t most) {
  std::string text(most + 1, '\0');
  int length = GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}
