#pragma once
// Dialog templates built in memory, so that the lists' small dialogs need no
// resource script: a header and its items in dialog units, in the layout
// DialogBoxIndirectParam and CreateDialogIndirectParam read.
#include <windows.h>

#include <string>
#include <vector>

class DialogTemplate {
 public:
  // A dialog of `width` x `height` dialog units in "MS Shell Dlg" 8.
  DialogTemplate(DWORD style, const std::string& title, short width, short height);
  // Adds a control of a system class ("BUTTON", "EDIT", "STATIC", "LISTBOX",
  // "COMBOBOX"); WS_CHILD and WS_VISIBLE are added to `style`.
  DialogTemplate& Add(const char* windowClass, const std::string& text, int id, DWORD style, short x, short y,
                      short width, short height);
  const DLGTEMPLATE* Get();

 private:
  void Align();
  void Word(WORD w);
  void Text(const std::string& text);
  std::vector<WORD> words_;
  size_t countAt_;
};

// The text of a dialog's item, at most `most` characters (a longer text is cut).
std::string DialogItemText(HWND dialog, int id, size_t most);
