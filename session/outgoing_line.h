#pragma once
// Composing the user's outgoing room line: the attribute buttons, the
// standard or custom colour, tag replacement, the rainbow, the font tag, the
// preface and the tattoo, within the 512 bytes a line may take. The result is
// what the caller sends as room text, thought or emote; the request builder
// appends the client-identification block in the room the line leaves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "session/markup_style.h"
#include "session/tag_replacement.h"

// The working buffer of a line, its terminator included.
inline constexpr size_t kOutgoingLineCapacity = 512;

enum ComposeFlag : unsigned {
  kComposeExpandMacros = 0x1,  // expand macros (tags at least)
  kComposeClearInput = 0x2,    // for the caller: keep the line in the history and clear the input box
  kComposeTransformOnly = 0x4, // the line is not sent: stop before the font tag, preface and tattoo
};

// The rainbow of the user's lines (blend set, mode and depth).
class LineBlender {
 public:
  virtual ~LineBlender() = default;
  // Replaces `text` by its rainbow form, which with its terminator must fit
  // `capacity` bytes; a server-side fade or alternating-colour tag may be
  // used when `allowServerTag`. False, leaving `text` as it was, when it
  // cannot fit.
  virtual bool Blend(std::string& text, size_t capacity, bool allowServerTag) = 0;
};

// Expands macros in `text` in place, the result staying below `capacity`
// bytes; false when it cannot. The tag replacement alone until the macro
// expander takes its place.
using MacroExpander = std::function<bool(std::string& text, size_t capacity)>;

// What the main window and the settings say about a line being composed.
struct ComposeContext {
  uint32_t style = kDefaultStyle;   // [Options] Style
  bool bold = false;                // the attribute buttons
  bool italic = false;
  bool underline = false;
  bool customColour = false;        // the "Color" button: the custom colour instead of the selector's
  uint32_t customColourValue = 0;   // 0x00BBGGRR
  int colourIndex = 0;              // the standard colour selector, 0 = no colour
  bool rainbow = false;             // the "Fade" button
  bool awayMode = false;            // 'way' mode: lines go out as away messages
  bool anonymous = false;           // anonymous mode
  std::string fontTag;              // the font tag, empty when [Options] ShowFont is off
  std::string tattoo;               // the tattoo prefix, empty when off
  std::string prefaceName;          // with the Preface option on: the user selected in the list
  MacroExpander expandMacros = ReplaceOutgoingTags;
  LineBlender* blender = nullptr;   // none: the rainbow is not available
};

// The characters anonymous mode keeps besides letters (umlauts included)
// and digits.
inline constexpr std::string_view kAnonymousPunctuation = " !^\"$%&/\\{}()[]=?*+-_~'<>|;,:.";

// The text to send for `input` as a line of `kind`, or nothing when the line
// is refused (the caller beeps and leaves the input box as it is). In
// anonymous mode only the allowed characters are kept and nothing else is
// done. Otherwise: a thought begins with the push escape and ends with the pop
// escape; the buttons' attribute escapes and then (without the rainbow) the
// custom or standard colour escape go first when styles apply to the kind;
// the line must leave room for the client block (14 bytes for a thought);
// macros are expanded with kComposeExpandMacros; the rainbow applies when the
// Fade button is pressed outside 'way' mode and a blender is there. With
// kComposeTransformOnly the result stops here. Text lines then get the font
// tag (inside a whole-line "<fade ...>"/"<alt ...>" pair), the preface
// "(NAME) " and the tattoo. Every step that would reach 512 bytes refuses.
std::optional<std::string> ComposeOutgoingLine(std::string_view input, LineKind kind, unsigned flags,
                                               const ComposeContext& context);
