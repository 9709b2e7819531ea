#pragma once
// The Edit Emote window: the emote's name (up to 64 characters), its 'Emote
// to self' and 'Emote to Person' texts (up to 512 each) and the help text. OK
// takes the fields (a longer text left as shown stays whole) unless they would
// break the emote's line (the user is told why and the window stays); the
// Notepad button asks for the file to be opened in Notepad instead.
#include <windows.h>

#include "extras/emote_edit.h"

inline constexpr int kEmoteEditNameId = 1301;
inline constexpr int kEmoteEditSelfId = 1302;
inline constexpr int kEmoteEditPersonId = 1303;
inline constexpr int kEmoteEditHelpId = 1304;
inline constexpr int kEmoteEditNotepadId = 1305;
inline constexpr char kEmoteEditNotepadButton[] = "&Notepad";

enum class EmoteEditChoice { Cancelled, Ok, Notepad };
struct EmoteEditResult {
  EmoteEditChoice choice = EmoteEditChoice::Cancelled;
  EmoteFields fields;  // Ok: the fields as they stood
};

// Runs the window modally over `owner`, the fields filled from `initial`.
EmoteEditResult EditEmote(HWND owner, const EmoteFields& initial);
