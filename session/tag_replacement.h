#pragma once
// The markup tags of the user's own text replaced by their escapes: the tag
// table and the expander's fixed tags ("<big>", "</big>", "<sup>", "</sup>",
// "%PUSH%", "%POP%"). This is the part of macro expansion that every outgoing
// line needs; the full expander adds the user's replacements and variables.
#include <cstddef>
#include <string>

// Replaces the tags in `text`, exactly and case-sensitively ("</X>" is not
// "</x>", "<B>" stays text), skipping a match that lies inside an escape
// (an ESC with no "m" between it and the match). Passes repeat while one
// replaced anything. Fails, leaving `text` unchanged, when the text would
// reach twice `capacity` on the way or the result does not stay below
// `capacity` (the terminator counted).
bool ReplaceOutgoingTags(std::string& text, size_t capacity);
