#pragma once
// The custom away message dialog of the Away menu ("&?  Custom Message..."):
// an editable list that holds the history of custom messages, its edit field
// preset with the current message. OK, or a double click on a message of the
// list, chooses the text.
#include <windows.h>

#include <optional>
#include <string>

#include "extras/custom_away.h"

inline constexpr int kCustomAwayTextId = 1101;  // the editable list (CBS_SIMPLE combo box)

// Runs the dialog, modal to `owner`. The chosen text (at most 200
// characters), or nothing when it was cancelled.
std::optional<std::string> RunCustomAwayDialog(HWND owner, const CustomAwayChoices& choices);
