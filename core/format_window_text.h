#pragma once
// Formatted text straight into a window: FormatText's conversions (see
// core/text_format.h), with no length limit.
#include "platform/post.h"

// Sets the text of `window`. Returns false when the window refused it.
bool FormatWindowText(platform::Window window, const char* format, ...);
// Sets the text of the control `item` of `dialog`. Returns false when there is
// no such control or it refused the text.
bool FormatItemText(platform::Window dialog, int item, const char* format, ...);
