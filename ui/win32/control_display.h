#pragma once
// The Display seam over a display control: a rich edit control (with character
// formats) or the plain edit control (text only).
#include <windows.h>

#include "core/display.h"
#include "ui/display_library.h"

class ControlDisplay : public Display {
 public:
  ControlDisplay(HWND control, DisplayKind kind) : control_(control), kind_(kind) {}
  HWND Control() const { return control_; }

  void SetFormat(const CharFormat& format) override;
  void InsertText(std::string_view text) override;
  void InsertPicture(int picture) override;
  int LineCount() override;
  void RemoveFirstLines(int count) override;
  void ScrollToEnd() override;

 private:
  void SelectEnd();
  HWND control_;
  DisplayKind kind_;
  CharFormat format_;
};

// Creates a read-only display control of `kind` as child `id` of `parent`,
// without a text limit. nullptr on failure.
HWND CreateDisplayControl(HWND parent, int id, DisplayKind kind, bool verticalScrollBar);
