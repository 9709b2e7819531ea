// Others' fade and alternating-colour tags rendered as colours: hundreds of
// colours, colours that are not numbers, tags cut short or nested. The first
// byte chooses the depth and the buffer's spare room. The rendering stays
// terminated within its capacity, at most 32 colours are read, and a failed
// local rendering leaves an empty text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "session/colour_render.h"
#include "session/incoming_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 3 * kIncomingTextLimit) return 0;
  const int depth = data[0] & 0xF;
  const size_t spare = data[0] >> 4;
  std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  line = line.substr(0, line.find('\0'));
  const size_t capacity = std::min(line.size(), kIncomingTextLimit) + 1 + spare * 16;

  std::vector<char> text(capacity);
  std::memcpy(text.data(), line.data(), std::min(line.size(), capacity - 1));
  RenderIncomingFade(text.data(), capacity, depth);
  if (!std::memchr(text.data(), 0, capacity)) std::abort();

  // The colours of the tag drive the local renderer directly as well.
  FadeColours colours = ParseFadeColours(line);
  if (colours.count > 32) std::abort();
  if (colours.count > 0) {
    std::vector<char> out(capacity);
    for (int mode = 0; mode < 4; ++mode) {
      int result = RenderColours(out.data(), line, capacity, std::span(colours.colours).first(colours.count),
                                 static_cast<BlendMode>(mode), depth, {true, true, (data[0] & 1) != 0});
      if (!std::memchr(out.data(), 0, capacity)) std::abort();
      if (result != 0 && out[0] != 0) std::abort();
    }
  }
  return 0;
}
