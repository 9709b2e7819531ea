#pragma once
// The filters' own commands of the input line: "/why" explains the last
// auto-ignore, "/oops" takes it back.
#include <string_view>

enum class FilterCommand { None, Why, Oops };

// The command of a typed line: "/why" or "/oops" in any case, alone or
// followed by a blank and anything (which they do not use).
FilterCommand FilterCommandOf(std::string_view line);
