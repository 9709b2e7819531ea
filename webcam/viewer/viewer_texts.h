#pragma once
// Lumeni's own texts.
#include <string>

inline constexpr char kViewerName[] = "Lumeni";
// The box shown when the viewer control is missing, with its two titles: the
// control could not be had, or the dialog itself could not be created.
std::string ViewerMissingComponentsText();
inline constexpr char kViewerControlMissingTitle[] = "Yahoo video conferencing not found";
inline constexpr char kViewerDialogFailedTitle[] = "Missing components";
