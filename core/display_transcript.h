#pragma once
// Transcript files: the display saved as a Corvelle transcript (.cvt: RTF
// behind a first line that records the background), as RTF (.rtf, the same
// form) or as plain text (.txt). Reading them back: core/transcript_load.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/post.h"

enum class TranscriptType { Cvt, Rtf, Txt };

// The type a file name asks for: ".txt" and ".log" are text, ".rtf" RTF,
// anything else a Corvelle transcript.
TranscriptType TranscriptTypeOf(std::string_view path);
// The name with the extension of `type` added when it has no dot.
std::string WithTranscriptExtension(std::string_view path, TranscriptType type);

// "{\rtf1 bgcolor=" + the background as six upper-case hex digits + "\par" CR LF.
std::string TranscriptHeader(uint32_t background);
// The bytes of a transcript: RTF types get the header, then `content`, and a
// final "}" that closes the header's group (it replaces a last line end or
// zero byte of the content, else it is appended).
std::string BuildTranscript(TranscriptType type, uint32_t background, std::string_view content);

// Saves the display of `window` to `path` (written to a temporary file and
// renamed, so a failure leaves an old file whole) and reports the result in
// that display: "*** Wrote %lu bytes to %s" or "*** Failed to write %s".
bool SaveTranscript(platform::Window window, const std::string& path);
