#pragma once
// The 27 line styles of the chat displays in their three colour schemes, and
// their storage: scheme n lives in the INI sections "Font<n>" (one value per
// style key, plus BackGround, TextWrap, Align and Indent0/Indent1) and
// "Show<n>" (the show value of each style; 0 hides the style).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/display.h"

class IniFile;

// Character-format bits of a stored style (those of the platform's rich-text
// character format).
namespace style_bits {
inline constexpr uint32_t kBold = 0x1, kItalic = 0x2, kUnderline = 0x4, kStrikeout = 0x8, kProtected = 0x10,
                          kLink = 0x20, kSuperscript = 0x20000, kAutoBack = 0x04000000, kAutoColour = 0x40000000;
// Mask bits: the back colour is part of the format; the style is contrast-corrected.
inline constexpr uint32_t kMaskBack = 0x04000000, kMaskContrast = 0x80000;
inline constexpr uint32_t kDefaultMask = 0xFC03003F;
}  // namespace style_bits

// The fixed description of a style.
struct StyleInfo {
  const char* key;          // INI key, e.g. "Name"
  const char* description;  // shown in the style dialog
  uint32_t showDefault;
  const char* faces[3];     // per scheme
  int sizes[3];             // points, per scheme
  uint32_t effects[3];      // bold/italic/underline bits, per scheme
  uint32_t colour;
  bool symbol;              // symbol character set
  const char* sample;
  const char* help;
};
const StyleInfo& StyleInfoOf(LineStyle style);

// A style as stored: "0x%08x 0x%08x %d %d 0x%08x %d %d \"%s\" 0x%08x".
struct StoredStyle {
  uint32_t mask = 0;
  uint32_t effects = 0;
  int height = 0;          // twips
  int offset = 0;
  uint32_t colour = 0;
  int charset = 0;
  int pitchAndFamily = 0;
  std::string face;
  uint32_t finalWord = 0;  // kept and written back unchanged

  std::string Format() const;
  // Parses a stored value; false when it does not have all nine fields.
  bool Parse(const std::string& value);
};

// The stored default of a style in a scheme (0..2).
StoredStyle DefaultStoredStyle(LineStyle style, int scheme);
// Applies the reading rules to a value as read (automatic back colour for old
// values, no protected or link bits, the contrast bit of the chat styles).
StoredStyle NormaliseStoredStyle(LineStyle style, StoredStyle stored);
// The display format of a stored style.
CharFormat FormatOfStoredStyle(const StoredStyle& stored);

// One scheme's styles as loaded.
struct StyleScheme {
  int scheme = 0;
  std::array<StoredStyle, kLineStyleCount> stored{};
  std::array<CharFormat, kLineStyleCount> formats{};
  std::array<uint32_t, kLineStyleCount> show{};
  uint32_t background = 0xFFFFFF;  // BackGround
  int textWrap = 1;                // TextWrap
  int align = 0;                   // Align: name column layout
  int indent = 0;                  // Indent0 or Indent1

  const CharFormat& Format(LineStyle style) const { return formats[static_cast<int>(style)]; }
  bool Shown(LineStyle style) const { return show[static_cast<int>(style)] != 0; }
  bool Contrast(LineStyle style) const {
    return (stored[static_cast<int>(style)].mask & style_bits::kMaskContrast) != 0;
  }
};

// [Options] ColorScheme as a scheme number (3 and above become 2).
int SchemeNumber(int32_t colorScheme);
// Reads scheme `scheme` from `ini`; missing or short values (under 43
// characters) take the defaults. `ownSmileyFont`: the Smiley style's face is
// "Corvelle" when the program's smiley font is installed, else "WingDings".
StyleScheme LoadStyleScheme(const IniFile& ini, int scheme, bool ownSmileyFont);
// Writes one style's stored value and show value back.
bool SaveStyle(const IniFile& ini, const StyleScheme& styles, LineStyle style);

// ---- The program's styles -----------------------------------------------------

// The styles in force (the built-in scheme-0 defaults until LoadDisplayStyles).
// The snapshot stays valid while held, also across a reload.
std::shared_ptr<const StyleScheme> CurrentStyles();
// Loads [Options] ColorScheme's scheme from the main settings file.
void LoadDisplayStyles(bool ownSmileyFont);
// Installs a scheme (tests, the style dialog).
void SetCurrentStyles(StyleScheme styles);

// The show value of a style is non-zero.
bool StyleShown(LineStyle style);
// The name column layout of the scheme (Align).
int NameAlign();
