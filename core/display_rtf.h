#pragma once
// Rich text for transcripts: the runs of a display written as RTF, RTF read
// back into runs, and a soundness check that finds where a damaged RTF text
// stops making sense (so a corrupt transcript opens as far as it is sound).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"

// The runs as one RTF document (pictures are left out). Line ends are "\par";
// a non-zero `codePage` is named in the header as the code page of the bytes,
// and the fonts of the ANSI character set take the code page's character set.
std::string RunsToRtf(const std::vector<DisplayRun>& runs, unsigned codePage = 0);

// Where an RTF text stops being sound.
struct RtfCheck {
  size_t soundLength = 0;   // bytes that can be read
  int openGroups = 0;       // groups still open at that point
  std::string problem;      // empty when the whole text is sound
  bool Sound() const { return problem.empty(); }
};
RtfCheck CheckRtf(std::string_view rtf);
// The sound part of `rtf` with its open groups closed.
std::string SoundRtf(std::string_view rtf, const RtfCheck& check);

// Reads the text and character formats of an RTF document into runs (fonts,
// sizes, colours, bold, italic, underline, strike-out, superscript, protected;
// "\par" and "\line" become CR LF). Reading stops where CheckRtf stops.
std::vector<DisplayRun> RtfToRuns(std::string_view rtf);

// Plain text as runs of one format (lines end in CR LF).
std::vector<DisplayRun> TextToRuns(std::string_view text, const CharFormat& format);
