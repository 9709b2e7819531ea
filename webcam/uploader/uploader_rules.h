#pragma once
// Beamor's decisions at start and its layout around the picture.
#include <cstdint>
#include <string>
#include <string_view>

#include "webcam/common/control_call.h"

inline constexpr char kUploaderName[] = "Beamor";

// Beamor's settings file, "Beamor.ini" in the Windows directory (where the
// private-profile rules put a bare name; the settings engine takes a path as
// it is, so the directory is named), its section and the key that stops the
// warning before the camera starts.
std::string UploaderSettingsPath();
inline constexpr char kUploaderSection[] = "Beamor";
inline constexpr char kRemindKey[] = "Remind";

// The warning is shown unless `Remind` (its stored text) is a non-zero number.
bool UploaderWarningDue(std::string_view remind);
// "Continue" on the warning stores "1" when "Don't show this again." was
// checked, else "0".
const char* RemindValue(bool dontShowAgain);

// The box shown when "Continue" could not store `Remind` in the settings
// file at `path`; Beamor goes on.
std::string RemindNotSavedText(std::string_view path);

// The warning before the camera starts ("Beamor?").
inline constexpr char kUploaderWarningText[] =
    "Before you start the camera you might want to find answers for the following questions which I can not "
    "answer.\n\nWho owns the images you send?\n\nAre they being recorded?\n\nPress CANCEL to quit.\nPress "
    "CONTINUE to start the camera.";

// The texts of the boxes.
std::string UploaderMissingComponentsText();
inline constexpr char kUploaderControlMissingTitle[] = "Missing components";
inline constexpr char kUploaderDialogFailedTitle[] = "Missing components!";
inline constexpr char kTokenExpiredText[] = "Token Expired\nYou may need to restart Beamor";

// The events of the uploader control.
enum UploaderEvent : int {
  kUploaderEventTokenExpired = 1,
  kUploaderEventSize = 2,  // width, height of the picture
};

// Where the dialog's parts are, in client coordinates.
struct UploaderControls {
  ClientRect priority, options, control;
  bool operator==(const UploaderControls&) const = default;
};
struct UploaderLayout {
  UploaderControls controls;
  int clientWidth = 0;
  int clientHeight = 0;
  bool operator==(const UploaderLayout&) const = default;
};
// The layout for a picture of `width` x `height` (bounded first): "Options"
// keeps its place and height and becomes the picture's width plus 4 wide;
// the control keeps its place and takes the picture's size; the client area
// is the width plus twice the control's left offset wide and the control's
// top offset plus the bottom of the button row plus 2 plus the height high.
UploaderLayout UploaderLayoutForPicture(const UploaderControls& now, int64_t width, int64_t height);
