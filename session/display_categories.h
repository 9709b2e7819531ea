#pragma once
// How the events of each packet category are shown: whether at all, in which
// style, with which separator after the user name and which prefix tag
// before the text.
#include "core/display.h"
#include "protocol/category_table.h"

struct CategoryDisplay {
  bool alwaysShown;       // shown whatever the style's show value
  LineStyle showFlag;     // the style whose show value decides otherwise
  LineStyle style;        // the style of the prefix tag and the text
  const char* separator;  // written between the user name and the text
  const char* prefix;     // written before the text ("" for none)
};

// The display of a category; an index out of range gives the unknown one's.
const CategoryDisplay& DisplayOf(int index);
inline const CategoryDisplay& DisplayOf(const PacketCategory& category) { return DisplayOf(category.index); }
