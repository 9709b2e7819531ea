/*
 * Holds Beamor's settings path, its reminder rule, the texts of its boxes and its layout around
 * the picture, all as plain functions that use no window.
 */
#include "webcam/uploader/uploader_rules.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "webcam/common/program_info.h"

std::string UploaderSettingsPath() { return platform::WindowsDirectory() + "\\Beamor.ini"; }

bool UploaderWarningDue(std::string_view remind) {
  const std::string text(remind);
  // strtol reads only a leading number, so "", "abc" and "0" all show the warning; "1" or " 12x"
  // hide it.
  return std::strtol(text.c_str(), nullptr, 10) == 0;
}

const char* RemindValue(bool dontShowAgain) { return dontShowAgain ? "1" : "0"; }

std::string RemindNotSavedText(std::string_view path) {
  return "Beamor could not write its settings file\n" + std::string(path) +
         "\n\nYour choice on \"Don't show this again.\" is not kept.";
}

std::string UploaderMissingComponentsText() {
  return std::string("Some components are missing.\nYou will need to:\n1) close Beamor\n2) login to ") +
         kChatServicePage + "\n3) run the JAVA chat and your webcam.\n   after that Beamor should work OK";
}

UploaderLayout UploaderLayoutForPicture(const UploaderControls& now, int64_t width, int64_t height) {
  const int w = BoundedPictureSide(width);
  const int h = BoundedPictureSide(height);
  UploaderLayout layout;
  UploaderControls& c = layout.controls;
  c = now;
  // Example: control at left 8, top 40, button bottoms 30 and 32, picture 320x240; Options becomes
  // 324 wide, the control 320x240, and the client area 336 wide and 40+32+2+240 = 314 high.
  c.options.right = c.options.left + w + 4;
  c.control.right = c.control.left + w;
  c.control.bottom = c.control.top + h;
  // The lower of the two buttons sets the bottom of the button row.
  const int buttonRowBottom = std::max(now.priority.bottom, now.options.bottom);
  layout.clientWidth = w + 2 * now.control.left;
  layout.clientHeight = now.control.top + buttonRowBottom + 2 + h;
  return layout;
}
