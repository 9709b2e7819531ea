#pragma once
// The command line of the webcam programs: key="value" pairs separated by
// blanks, in any order, as the chat program writes them. A key is one letter
// followed by "=" and a double quote; its value runs to the next double quote
// (so a value never holds one). Each program names its keys and how many
// characters of each value it keeps.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct KeyValueField {
  char key;             // the letter, written exactly
  size_t capacity;      // characters kept; the rest of a longer value is skipped
  std::string* value;   // where the value goes
};

// Parses `line` into `fields`: skips blanks (space and tab), then requires
// one of the fields' keys, "=" and a double quote, copies the value (cut at
// the field's capacity) and steps past the closing quote (a value without one
// runs to the end of the line). Anything that is not one of the keys ends the
// parsing; the values parsed so far stay. A key given twice keeps the last
// value. Returns true when the whole line was read, false when it stopped at
// something that is not one of the keys.
bool ParseKeyValues(std::string_view line, std::span<const KeyValueField> fields);
