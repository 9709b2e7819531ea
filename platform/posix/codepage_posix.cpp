#include "platform/codepage.h"

namespace platform {

unsigned AnsiCodePage() { return 1252; }

// The single-byte Windows and DOS code pages and UTF-8.
bool IsKnownCodePage(unsigned codePage) {
  return (codePage >= 1250 && codePage <= 1258) || codePage == 437 || codePage == 850 || codePage == 866 ||
         codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         (codePage >= 28591 && codePage <= 28605) || codePage == 65001;
}

}  // namespace platform
