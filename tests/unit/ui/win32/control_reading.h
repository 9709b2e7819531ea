#pragma once
// What tests read back from a display control: its text and its embedded
// objects.
#include <windows.h>
#include <richedit.h>
#include <richole.h>

#include <string>

// The whole text of `control`.
inline std::string ControlText(HWND control) {
  int n = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(control, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

// The number of embedded objects in `control`, or -1 when it has no OLE interface.
inline LONG ObjectCount(HWND control) {
  IRichEditOle* ole = nullptr;
  SendMessageA(control, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  if (!ole) return -1;
  LONG count = ole->GetObjectCount();
  ole->Release();
  return count;
}
