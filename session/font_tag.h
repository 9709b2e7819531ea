#pragma once
// The font tag of the user's outgoing lines (option [Options] ShowFont): the
// chat font's face and size, written as "<font face=\"%s\" size=\"%d\">".
#include <string>
#include <string_view>

// The tag of a face whose height is `heightTwips` twentieths of a point (the
// size is that divided by 20).
std::string FontTag(std::string_view face, int heightTwips);
