/*
 * Serialises display runs as one RTF document. RunsToRtf writes the body first and, as runs use
 * them, collects each distinct font and colour into tables. It then puts the header, the font
 * table and the colour table in front of the body; the body's \f and \cf numbers refer to those
 * tables. AppendEscaped escapes RTF's special bytes and writes other bytes as hex or, for symbol
 * fonts, by number.
 */
#include "core/display_rtf.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/font_charset.h"

namespace {

// Text in RTF. `symbol`: the bytes are glyph numbers of a symbol font, written
// as characters by number so that no code page converts them.
void AppendEscaped(std::string& out, std::string_view text, bool symbol = false) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (symbol && c >= 0x20 && c != '\\' && c != '{' && c != '}') {
      out += "\\u" + std::to_string(c) + "?";
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\par\r\n";  // a line end; a lone CR or LF is kept as a byte
      ++i;
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      // Control bytes and bytes of 0x80 and above become \'hh; for example, 0xE9 becomes \'e9.
      // This keeps the output 7-bit, and the code page named in the header gives these bytes their
      // meaning.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
}

const char* const kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor"};

struct FontKey {
  std::string face;
  int charset, pitchAndFamily;
  bool operator<(const FontKey& o) const {
    return std::tie(face, charset, pitchAndFamily) < std::tie(o.face, o.charset, o.pitchAndFamily);
  }
};

}  // namespace

std::string RunsToRtf(const std::vector<DisplayRun>& runs, unsigned codePage) {
  std::vector<FontKey> fonts;
  std::vector<uint32_t> colours;
  // A linear search that treats two keys as equal when neither sorts before the other. Index i
  // becomes \fi, so the first font used is font 0, which the header's \deff0 names as the default.
  auto fontIndex = [&fonts](const CharFormat& f) {
    FontKey key{f.face, f.charset, f.pitchAndFamily};
    for (size_t i = 0; i < fonts.size(); ++i)
      if (!(fonts[i] < key) && !(key < fonts[i])) return i;
    fonts.push_back(key);
    return fonts.size() - 1;
  };
  // Colour numbers start at 1 because the colour table begins with an empty entry, and \cf0 stands
  // for the automatic colour.
  auto colourIndex = [&colours](uint32_t c) {
    auto it = std::find(colours.begin(), colours.end(), c);
    if (it != colours.end()) return static_cast<size_t>(it - colours.begin()) + 1;
    colours.push_back(c);
    return colours.size();
  };
  std::string body;
  for (const DisplayRun& run : runs) {
    if (run.picture >= 0) continue;
    const CharFormat& f = run.format;
    char head[160];
    // Heights are in twips while \fs counts half points, hence the division by 10: 200 twips give
    // \fs20.
    std::snprintf(head, sizeof head, "{\\plain\\f%zu\\fs%d", fontIndex(f), f.height / 10);
    body += head;
    if (f.autoColour)
      body += "\\cf0";
    else
      body += "\\cf" + std::to_string(colourIndex(f.colour));
    if (!f.autoBackground) body += "\\highlight" + std::to_string(colourIndex(f.background));
    if (f.bold) body += "\\b";
    if (f.italic) body += "\\i";
    if (f.underline) body += "\\ul";
    if (f.strikeout) body += "\\strike";
    if (f.superscript) body += "\\super";
    if (f.protect) body += "\\protect";
    if (f.offset > 0) body += "\\up" + std::to_string(f.offset / 10);
    if (f.offset < 0) body += "\\dn" + std::to_string(-f.offset / 10);
    body += ' ';
    // Charset 2 marks a symbol font, so its bytes are written by number rather than through the
    // code page.
    AppendEscaped(body, run.text, f.charset == 2);
    body += "}";
  }
  std::string out = "{\\rtf1\\ansi";
  if (codePage) out += "\\ansicpg" + std::to_string(codePage);
  out += "\\deff0{\\fonttbl";
  // A font in the ANSI character set shows the bytes in the code page named
  // in the header; a symbol font or one with a character set of its own keeps it.
  const int ansiCharset = codePage ? FontCharsetOfCodePage(codePage) : 0;
  for (size_t i = 0; i < fonts.size(); ++i) {
    // Bits 4..7 of pitchAndFamily index kFamilies, and values above 5 fall back to "nil"; bits
    // 0..1 give \fprq. For example, 49 (0x31) gives family 3, "modern", with pitch 1.
    int family = (fonts[i].pitchAndFamily >> 4) & 0xF;
    int charset = fonts[i].charset == 0 ? ansiCharset : fonts[i].charset;
    char entry[96];
    std::snprintf(entry, sizeof entry, "{\\f%zu\\f%s\\fprq%d\\fcharset%d ", i, kFamilies[family < 6 ? family : 0],
                  fonts[i].pitchAndFamily & 3, charset);
    out += entry;
    AppendEscaped(out, fonts[i].face);
    out += ";}";
  }
  out += "}{\\colortbl ;";
  for (uint32_t c : colours) {
    char entry[48];
    // Colours are packed with red in the low byte, so 0x0000FF writes \red255\green0\blue0.
    std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    out += entry;
  }
  out += "}\r\n" + body + "}\r\n";
  return out;
}
