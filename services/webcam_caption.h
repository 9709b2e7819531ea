#pragma once
// The caption under the webcam picture: the user's replacement "<webcam!>",
// expanded as a line of at most 4096 characters. Asked on a connection
// thread, so the expansion asks the user nothing: "%ASK%" fails it (no
// caption) and "%HOST%" stays "(ipaddress is off)".
#include <string>

#include "session/macro_expander.h"

inline constexpr size_t kWebcamCaptionCapacity = 4096;

// Empty in anonymous mode, without the entry, or when the expansion fails.
std::string WebcamCaption(const ReplacementList& list, MacroSources& sources, bool anonymous);
