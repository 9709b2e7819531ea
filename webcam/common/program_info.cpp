/*
 * Joins the parts on separate lines: the name, then "Build 104", then the date.
 */
#include "webcam/common/program_info.h"

std::string AboutText(std::string_view program, std::string_view buildDate) {
  return std::string(program) + "\nBuild " WEBCAM_BUILD_TEXT "\n" + std::string(buildDate);
}
