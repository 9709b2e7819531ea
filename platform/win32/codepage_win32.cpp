#include <windows.h>

#include "platform/codepage.h"

namespace platform {

unsigned AnsiCodePage() { return GetACP(); }

bool IsKnownCodePage(unsigned codePage) { return IsValidCodePage(codePage) != 0; }

}  // namespace platform
