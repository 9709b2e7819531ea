#pragma once
// The Layout dialog ("&Layout..." in the Format menu): the order of the five
// panes and the space between them.
#include <windows.h>

#include <cstdint>

struct LayoutChoice {
  int32_t laySeq;
  int lineSpace;  // 0..16
};

// Runs the dialog modally on `choice`; true (and `choice` changed) on OK.
bool RunLayoutDialog(HWND owner, LayoutChoice& choice);
