#pragma once
// The platform's own message box behind Ask().
#include <string>

#include "platform/ask.h"

namespace platform {

Answer ShowBox(void* owner, const std::string& text, const std::string& title, unsigned style);

}  // namespace platform
