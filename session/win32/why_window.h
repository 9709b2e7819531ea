#pragma once
// The "Why" window: the last auto-ignore's explanation, with a button that
// takes the ignore back (as oops does).
#include <windows.h>

class ChatFilters;

// Control identifiers, for tests.
enum WhyWindowId : int {
  kWhyTextId = 1401,      // the explanation (read only)
  kWhyUnignoreId = 1402,  // "&Un-Ignore": oops
};

// Shows the explanation modally, or the box "No one has been auto-ignored
// yet." (title "Why") when there is none. "&Un-Ignore" un-ignores the named
// user (the display says whether it was found) and closes the window.
void ShowWhyWindow(HWND owner, ChatFilters& filters);
