#pragma once
// Window placements as kept in [Placement]: "left,top,width,height,show" of the
// window's normal (restored) rectangle and its show state.
#include <optional>
#include <string>
#include <string_view>

struct Placement {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
  int show = 1;  // the platform's show state (1 normal, 2 minimised, 3 maximised)
};

struct ScreenRect {
  long left, top, right, bottom;
};

// "%ld,%ld,%ld,%ld,%d".
std::string FormatPlacement(const Placement& placement);
// Five comma-separated decimal numbers (blanks allowed around them); nothing
// for anything else.
std::optional<Placement> ParsePlacement(std::string_view text);
// Keeps the top-left corner on the work area: an edge beyond the right (bottom)
// side moves to 64 pixels inside it, an edge before the left (top) side onto it.
Placement ClampToWorkArea(Placement placement, const ScreenRect& workArea);

// A stored show state other than normal (1), minimised (2) or maximised (3),
// such as hidden (0), becomes normal; a width or height below 64 pixels
// becomes 64. So a damaged value never hides a window for good.
Placement KeepShowable(Placement placement);

// The stored placement of the window `name`, made showable and clamped to the
// work area, or nothing when it is missing or malformed.
std::optional<Placement> ReadPlacement(const char* name, const ScreenRect& workArea);
bool WritePlacement(const char* name, const Placement& placement);
