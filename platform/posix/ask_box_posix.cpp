// The native build has no screen: a box is written to stderr and answered with
// its cautious default (Ok for a notice, No for a yes/no question).
#include <cstdio>

#include "platform/ask_box.h"

namespace platform {

Answer ShowBox(void*, const std::string& text, const std::string& title, unsigned style) {
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  switch (style & 0xF) {
    case kAskOk:
      return Answer::Ok;
    case kAskYesNo:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

}  // namespace platform
