/*
 * Dialog search has no native counterpart here: every search returns no window.
 */
#include "platform/window_find.h"

namespace platform {

Window FindDialogWithProperty(std::string_view, std::string_view) { return nullptr; }

}  // namespace platform
