#pragma once
// The weak-password warning, given when the chat login has completed.
#include <string_view>

#include "platform/post.h"

// True when `password` is longer than 16 characters, or has at least 6 and a
// score of at least 2: 1 for a lower-case letter (a-z and the umlauts), an
// upper-case letter scores 2 with lower case present and 1 without, +1 for a
// digit, +1 for any other character.
bool PasswordIsStrong(std::string_view password);

// For a weak password (an empty one too) reports WeakPassword to `window`.
void CheckPasswordStrength(platform::Window window, std::string_view password);
