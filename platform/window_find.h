#pragma once
// Finding windows of other programs.
#include <string_view>

#include "platform/post.h"

namespace platform {

// A top-level dialog window titled `title` that carries the window property
// `property`, or nullptr when there is none. The native build has no windows:
// it finds none.
Window FindDialogWithProperty(std::string_view title, std::string_view property);

}  // namespace platform
