#pragma once
// The name column of a user's line: the name and the separator in the format
// the name-column setting chooses: 0 "%s%s" (as it is), 1 "%-32s%s" (padded
// to 32), 2 "%32.32s%s" (right-aligned in 32, cut to 32), any other value
// "???%s" (the name after "???", the separator left out).
#include <string>
#include <string_view>

std::string FormatNameColumn(int column, std::string_view user, std::string_view separator);
