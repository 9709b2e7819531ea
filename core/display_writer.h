#pragma once
// The styled text writer: turns a byte string with attribute escapes
// (ESC "[" ... "m") into runs of a display line. It applies the escapes the
// display permits to a working character format, recognises links and smiley
// codes, neutralises embedded rich-text headers and corrects colours that would
// be unreadable on the display's background.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "core/display.h"

struct StyleScheme;

// Escape permissions of a display.
namespace escape_permission {
inline constexpr int kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kCustomColour = 0x10, kBasicColour = 0x20;
}

// What one escape asks for.
enum class EscapeAction {
  None,          // not an escape: its bytes are text
  Reset,         // "[0m": effects and height of the style
  ColourEnd,     // "[m": the style colour
  Bold, BoldOff, Italic, ItalicOff, Underline, UnderlineOff,
  Big, BigOff, Superscript, SuperscriptOff,
  Colour,        // "[3" digit "m" or "[#" rrggbb "m": `colour`
  LinkOn, LinkOff,
  Save, Restore,
  FontOn,        // "[f" face ";" size "m": `face`, `size`
  FontOff,
  Ignored,       // "[6m" and "[~" ... "m": removed without effect
};

struct Escape {
  EscapeAction action = EscapeAction::None;
  size_t length = 0;          // bytes of the escape, ESC to "m"
  uint32_t colour = 0;        // 0x00BBGGRR (before contrast correction)
  bool basicColour = false;   // "[3" digit "m" rather than "[#" ...
  std::string_view face;      // font escape: the face (may be empty)
  int size = 0;               // font escape: points (0: keep)
  // The permission bit needed: 0 for the font escapes (always applied), -1 for
  // "any non-zero permission".
  int permission = -1;
};

// Recognises the escape at the start of `text` (which begins with ESC).
Escape ParseEscape(std::string_view text);

// The colour with enough brightness difference from the background (see the
// rules in the implementation); unchanged when not `enabled`.
uint32_t CorrectContrast(uint32_t background, uint32_t colour, bool enabled);

// The character set of a font face: 2 (symbol) for the symbol faces, else 0.
uint8_t FaceCharset(std::string_view face);

// Rewrites every rich-text header ("{\rtf", "{\urtf", any case) that the text
// of consecutive runs spells, also across run boundaries, as "{/rtf".
void NeutraliseRichTextHeaders(std::vector<DisplayRun>& runs);

// The smiley pictures (".\smileys\<c>.bmp"): each index is tried once; a
// picture that failed is remembered and the glyph is drawn instead.
class SmileyPictures {
 public:
  using Loader = std::function<bool(int index)>;
  // `load` tries to make picture `index` available; empty: no pictures.
  void SetLoader(Loader load);
  // True when picture `index` is (or has just become) available.
  bool Available(int index);

 private:
  enum State : uint8_t { Untried, Loaded, Failed };
  std::mutex lock_;
  Loader load_;
  std::array<State, 16> state_{};
};
SmileyPictures& ProgramSmileyPictures();

// Everything one call of the writer reads besides the text.
struct WriterContext {
  const StyleScheme* styles = nullptr;
  int permissions = 255;          // 0 for a plain-edit display
  bool contrast = false;          // the display corrects colours
  uint32_t background = 0xFFFFFF; // the display's background
  bool smileys = false;           // RichText on, rich display, Smiley shown, no speech
  bool ownSmileyFont = false;
  int fontMin = 6, fontMax = 30;  // points
  SmileyPictures* pictures = nullptr;
};

// Writes `text` in `style` into `line` as runs. `base`, when given, replaces the
// style's own format as the starting format (the name column's look). With
// `lineEnd` CR LF follows the text. Returns the number of line feeds written.
int WriteStyled(DisplayLine& line, const WriterContext& context, LineStyle style, std::string_view text,
                bool lineEnd, const CharFormat* base = nullptr);
