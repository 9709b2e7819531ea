#include "webcam/common/control_call.h"

#include <algorithm>

long BoundedPictureSide(long side) { return std::clamp(side, kMinPictureSide, kMaxPictureSide); }
