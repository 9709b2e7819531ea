/*
 * Formats the font tag from the face and the height in twips.
 */
#include "session/font_tag.h"

#include "core/text_format.h"

std::string FontTag(std::string_view face, int heightTwips) {
  // Integer division truncates: 250 twips gives size 12.
  return FormatString("<font face=\"%s\" size=\"%d\">", std::string(face).c_str(), heightTwips / 20);
}
