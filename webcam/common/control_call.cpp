/*
 * Clamps a reported picture side into 32–2048, so 5000 becomes 2048.
 */
#include "webcam/common/control_call.h"

#include <algorithm>

int BoundedPictureSide(int64_t side) {
  return static_cast<int>(std::clamp<int64_t>(side, kMinPictureSide, kMaxPictureSide));
}
