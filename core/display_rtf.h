#pragma once
// Rich text for transcripts and display insertions: the runs of a display
// written as RTF (core/rtf_reader.h reads it back).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"

// The runs as one RTF document (pictures are left out). Line ends are "\par";
// a non-zero `codePage` is named in the header as the code page of the bytes,
// and the fonts of the ANSI character set take the code page's character set.
std::string RunsToRtf(const std::vector<DisplayRun>& runs, unsigned codePage = 0);
