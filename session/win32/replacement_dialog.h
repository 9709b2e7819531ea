#pragma once
// The Replacements dialog: the user's patterns in a combo box, the text each
// stands for, the whole-word check box and a status line that says how far
// the chosen entry may be edited. Leaving the replacement field or pressing
// OK stores the entry (an empty replacement deletes it); closing the dialog
// saves the list to [Replacement] and loads it again.
#include <windows.h>

#include "session/replacement_list.h"

class IniFile;

inline constexpr int kReplacePatternId = 1101;
inline constexpr int kReplaceValueId = 1102;
inline constexpr int kReplaceWholeWordId = 1103;
inline constexpr int kReplaceStatusId = 1104;
inline constexpr int kReplaceResetId = 1105;

inline constexpr const char* kReplaceResetQuestion =
    "This will Reset ALL macros.\nAny custom macros you have made will be erased.\nDo you want to do this?";

// Runs the dialog modally over `owner` on `list`, saving to `ini` when it
// closes. `initialPattern` is chosen first when given.
void ShowReplacements(HWND owner, ReplacementList& list, const IniFile& ini, const char* initialPattern = nullptr);
