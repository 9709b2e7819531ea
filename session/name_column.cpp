/*
 * Formats a name and its separator with one of three printf patterns chosen by the column setting.
 */
#include "session/name_column.h"

#include "core/text_format.h"

std::string FormatNameColumn(int column, std::string_view user, std::string_view separator) {
  static const char* const kFormats[] = {"%s%s", "%-32s%s", "%32.32s%s"};
  const std::string name(user), tail(separator);
  if (column < 0 || column > 2) return FormatString("???%s", name.c_str());
  return FormatString(kFormats[column], name.c_str(), tail.c_str());
}
