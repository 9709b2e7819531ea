#pragma once
// The Emotes window's texts and decisions, free of windows: its menu, the
// gender it expands with, and the target the name field gives.
#include <cstddef>
#include <string>
#include <string_view>

#include "extras/emote_expansion.h"

// The window's title, which is also the name its placement is kept under.
inline constexpr char kEmotesTitle[] = "Emotes";
inline constexpr char kEmotesOptionsMenu[] = "&Options";
inline constexpr char kEmotesEditItem[] = "&Edit";
inline constexpr char kCloseAfterSelectionItem[] = "&Close Emote Window after Selection";
// The name field when the window is not opened for a user.
inline constexpr char kEmoteUserField[] = "Emote User";
inline constexpr char kFirstTimeTitle[] = "First time here?";
inline constexpr char kFirstTimeText[] = "Use the Options menu\nto set your gender (M/F)";
// A target name is cut to this many characters.
inline constexpr size_t kEmoteTargetLimit = 32;

// The gender radio items of the Options menu, in menu order.
struct GenderItem {
  int gender;  // the EmoteGender stored when it is chosen
  const char* label;
};
inline constexpr GenderItem kGenderItems[] = {
    {kGenderFemale, "  I am &Female  (Her hair, She says)"},
    {kGenderMale, "  I am &Male      (His hands, He said)"},
    {kGenderNeuter, "  I am &Neuter   (Its presence, It said)"},
};

// The gender the window expands with: while none is chosen (unset), neuter.
int WindowGender(int stored);
// The target of an emote chosen in the window: the name field, cut to
// kEmoteTargetLimit characters, when its box is checked; else none ("").
std::string WindowTarget(bool checked, std::string_view field);
