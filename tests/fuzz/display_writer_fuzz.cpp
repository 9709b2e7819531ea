// The styled text writer over any bytes: the first two bytes choose the
// display (permissions, plain edit, contrast, smileys) and the style, the rest
// is the text. Every run stays within 2038 bytes, the line feeds counted are
// the ones written, sizes stay within FontMin..FontMax or the styles' own, and
// no rich-text header survives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/chars.h"
#include "core/display_styles.h"
#include "core/display_writer.h"

namespace {

bool HasHeader(const std::string& text) {
  std::string lower = LowerCase(text);
  return lower.find("{\\rtf") != std::string::npos || lower.find("{\\urtf") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const StyleScheme styles = *CurrentStyles();
  static SmileyPictures pictures;
  static bool loaderSet = [] {
    pictures.SetLoader([](int index) { return index % 3 == 0; });
    return true;
  }();
  (void)loaderSet;
  WriterContext context;
  context.styles = &styles;
  context.permissions = (data[0] & 1) ? 0 : (data[0] & 0x7E) << 1;
  context.contrast = data[0] & 0x80;
  context.background = (data[0] & 0x40) ? 0x000000 : 0xFFFFFF;
  context.smileys = data[0] & 0x20;
  context.ownSmileyFont = data[0] & 0x10;
  context.pictures = &pictures;
  auto style = static_cast<LineStyle>(data[1] % kLineStyleCount);
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  DisplayLine line;
  int lineFeeds = WriteStyled(line, context, style, text, data[1] & 0x80);
  NeutraliseRichTextHeaders(line.runs);
  int counted = 0;
  for (const DisplayRun& run : line.runs) {
    if (run.text.size() > 2038) std::abort();
    if (run.picture >= 16 || (run.picture >= 0 && !run.text.empty())) std::abort();
    for (char c : run.text) counted += c == '\n';
    int height = run.format.height;
    bool styleHeight = false;
    for (const CharFormat& f : styles.formats) styleHeight |= f.height == height;
    if (!styleHeight && (height < context.fontMin * 20 || height > context.fontMax * 20)) std::abort();
  }
  if (counted != lineFeeds) std::abort();
  if (HasHeader(line.Text())) std::abort();
  return 0;
}
