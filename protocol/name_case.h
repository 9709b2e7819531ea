#pragma once
// Remembered spellings of Chat IDs and login names ([NameCase]): the key is the
// name's first 32 characters (keys compare without regard to case), the value
// the name as the user last spelled it.
#include <string>
#include <string_view>
#include <vector>

// Remembers `name` as spelled (nothing for an empty name).
void RememberNameCase(std::string_view name);
// The remembered spelling of `name`, or `name` itself when none is kept.
std::string NameCase(std::string_view name);
// Forgets the name.
void ForgetNameCase(std::string_view name);
// Every remembered name in its spelling, in the order the file keeps them.
std::vector<std::string> RememberedNames();
