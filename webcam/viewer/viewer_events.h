#pragma once
// What Lumeni does with the events of the hosted viewer control.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "webcam/common/control_call.h"

// The events by dispatch identifier.
enum ViewerEvent : int {
  kViewerEventState = 1,    // state code
  kViewerEventError = 2,    // error code
  kViewerEventTime = 3,     // flag, picture time (seconds since 1970-01-01 UTC)
  kViewerEventSize = 4,     // width, height of the picture
  kViewerEventClick = 5,    // the picture was clicked
};

// A state code's effect on the dialog.
struct ViewerStateEffect {
  std::string line;               // the status line
  bool releaseView = false;       // code 1: "View" up, the check boxes instead of the picture
  bool pressView = false;         // code 2: "View" down and the picture shown
  bool showPicture = false;       // codes 2 and 6
};
ViewerStateEffect ViewerStateChange(long code);

// The status line of an error code: 11 "Invalid Token", 15 "They said NO",
// nothing for other codes.
std::optional<std::string> ViewerErrorLine(long code);

// The picture time in local time, or nothing for a time that cannot be
// converted (before 1970, after the year 9999, or refused by the system).
std::optional<std::tm> LocalPictureTime(int64_t seconds);
// "Image time" with ":" (flag set) or " ", then the time as
// "%04i/%02i/%02i %02i:%02i:%02i"; without a time only "Image time" and the
// separator.
std::string ImageTimeLine(bool flag, const std::optional<std::tm>& local);

// Where the dialog's controls are, in client coordinates.
struct ViewerControls {
  ClientRect log, adult, anonymous, picture, target, view;
  bool operator==(const ViewerControls&) const = default;
};
struct ViewerLayout {
  ViewerControls controls;
  int clientWidth = 0;
  int clientHeight = 0;
  bool operator==(const ViewerLayout&) const = default;
};
// The layout for a picture of `width` x `height` (bounded first): the log and
// the check boxes take the picture's width, the picture goes 5 pixels below
// the log, the target edit 3 below the picture and "View" 3 below the edit,
// each keeping its left edge and height; the client area is the picture's
// width plus twice the left offset of "View" wide and reaches the bottom of
// "View" plus the log's top offset.
ViewerLayout ViewerLayoutForPicture(const ViewerControls& now, int64_t width, int64_t height);
