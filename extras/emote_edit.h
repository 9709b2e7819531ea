#pragma once
// The Edit Emote window's rules: the fields of an emote line, what may be
// stored, and how OK changes the list of emote lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kEmoteNameLimit = 64;
inline constexpr size_t kEmoteTextLimit = 512;

inline constexpr char kEmoteEditTitle[] = "Edit Emote";
inline constexpr char kEmoteEditHelp[] =
    "EDIT the 'Emote to self' or 'Emote to Person'  to modify this emote.\n"
    "ERASE the emote name to DELETE this emotion.\n"
    "CHANGE the emote name to ADD an emotion.";
// Texts that would break the line when it is read back.
inline constexpr char kBracketInName[] = "An emote name cannot contain ']'.";
inline constexpr char kBarInSelfText[] = "The 'Emote to self' text cannot contain '|'.";
inline constexpr char kLineBreakInEmote[] = "An emote cannot contain a line break.";

struct EmoteFields {
  std::string name;
  std::string self;    // 'Emote to self'
  std::string person;  // 'Emote to Person'
  bool operator==(const EmoteFields&) const = default;
};

// The fields of `line`: the name up to the first ']', the self text up to the
// first '|' after it, the person text after that '|'. A missing ']' or '|'
// leaves the later fields empty.
EmoteFields FieldsOf(std::string_view line);
// The line "NAME]SELF|PERSON".
std::string LineOf(const EmoteFields& fields);

// The fields taken from the window, whose boxes show at most the limits
// above: a field still showing its initial text cut to its limit keeps the
// whole initial text, so that OK does not shorten what was not changed.
EmoteFields WholeFields(const EmoteFields& taken, const EmoteFields& initial);

// Why the fields cannot be stored, or null when they can: a ']' in the name
// or a '|' in the self text would move the line's split when it is read
// back, and a line break would split the line itself.
const char* EmoteFieldsProblem(const EmoteFields& fields);

// OK on the Edit Emote window that was opened on `lines[edited]` (`edited`
// -1: on no emote): an empty name or two empty texts delete the edited emote;
// the edited emote's name unchanged replaces its line in place; any other
// name adds the line at the end.
void ApplyEmoteEdit(std::vector<std::string>& lines, int edited, const EmoteFields& fields);
