/*
 * Saves and restores a window's normal position and show command through WritePlacement and
 * ReadPlacement. It converts the system's rectangle to left, top, width and height.
 */
#include "core/win32/placement_win32.h"

#include "core/placement.h"

namespace {
ScreenRect WorkArea() {
  // This fallback rectangle stays when the system call fails.
  RECT r{0, 0, 1024, 768};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return ScreenRect{r.left, r.top, r.right, r.bottom};
}
}  // namespace

bool SavePlacement(HWND window, const char* name) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(window, &wp)) return false;
  const RECT& r = wp.rcNormalPosition;
  return WritePlacement(name, Placement{r.left, r.top, r.right - r.left, r.bottom - r.top,
                                        static_cast<int>(wp.showCmd)});
}

int RestorePlacement(HWND window, const char* name, int flags) {
  auto placement = ReadPlacement(name, WorkArea());
  if (!placement) {
    // With no saved placement, the window is minimised and restored, and its resulting position is
    // saved at once.
    ShowWindow(window, SW_MINIMIZE);
    ShowWindow(window, SW_RESTORE);
    SavePlacement(window, name);
    return SW_SHOWNORMAL;
  }
  const Placement& p = *placement;
  // A flags value of -1 moves and sizes without activating or redrawing, and leaves showing to the
  // caller.
  if (flags == -1) {
    SetWindowPos(window, nullptr, p.left, p.top, p.width, p.height,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
    return p.show;
  }
  // Bit 0 of flags allows resizing; without it only the position is applied.
  UINT how = SWP_NOZORDER | ((flags & 1) ? 0 : SWP_NOSIZE);
  SetWindowPos(window, nullptr, p.left, p.top, p.width, p.height, how);
  ShowWindow(window, p.show);
  return p.show;
}
