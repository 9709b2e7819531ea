#pragma once
// The spam filter's word lists and its illegal-name test.
#include <string_view>

// True when an item of the comma-separated `list` occurs anywhere in `text`,
// ignoring case. The items "%NAME%" and "%USER%" stand for `ownName` (the
// user's chat name) and `selectedName` (the name selected in the user list);
// empty items, and those standing for an empty name, match nothing.
bool WordListMatches(std::string_view list, std::string_view text, std::string_view ownName,
                     std::string_view selectedName);

// True when `name` holds a space, one of the characters
// " ()[]<>{}!\"$%&/=?@|+\\/:;,*~?`#'", the byte 0xB4 (acute accent), or,
// ignoring case, one of the words spammers and vandals put in names.
bool HasIllegalNameCharacters(std::string_view name);
