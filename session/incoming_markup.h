#pragma once
// The conversions of other users' chat text: their HTML-like tags become
// attribute escapes, or are removed, as the user's Style word allows. Every
// conversion works in place on a zero-terminated text; the ones that can grow
// the text are given the buffer's capacity (counting the terminator) and never
// write past it: a replacement that would not fit stops its rule. Tags are
// matched without regard to case; a pattern written "<fade *>" is the head
// "<fade ", then any text, then the first ">" after it. The text may hold any
// bytes: escapes left open, tags cut or nested, any number of them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Room text of others is taken up to this many bytes.
inline constexpr size_t kIncomingTextLimit = 2023;

// Converts others' tags to escapes by the Style bits, repeating the whole pass
// while the previous one converted anything:
//  - kStyleBold, kStyleItalic, kStyleUnderline: "<b>", "</b>" and the like;
//  - kStyleColours: the colour names to their basic colours, "<white>" to
//    "<#ffffff>", the closing colour names to the end of colour; a "<#*>" of
//    exactly 9 characters to ESC "[#", its six characters and "m"; a "</#*>" of
//    exactly 10 characters to the end of colour; "<url=ADDRESS>TEXT</url>" to
//    ESC "[lm" ADDRESS ESC "[xlm" " " TEXT; and the word " corvelle" (any
//    case) to the product name drawn in colours.
void ConvertIncomingTags(char* text, size_t capacity, uint32_t style);

// The colours of a fade or alternating-colour tag such as
// "<fade #ff0000,#0000ff>": after the tag's name, each colour is whitespace,
// "#" and six hexadecimal digits (red, green, blue), followed by anything up
// to the next "#" or ">". Reading stops at anything else, at the end of the
// tag, or after 32 colours. Colours are 0x00BBGGRR.
struct FadeColours {
  std::array<uint32_t, 32> colours{};
  size_t count = 0;
};
FadeColours ParseFadeColours(std::string_view tag);

// Renders the first "<fade *>" that has a "</fade>" after it (or, failing
// that, the first "<alt*>" with a later "</alt>", colours alternating): with
// at least one colour, every fade and alt tag is removed and the text from
// where the opening tag stood to the end of the line is coloured with those
// colours at colour depth `depth` (RenderColours); the closing tag does not end
// the colours. Without colours, or without such a pair of tags, only the tags
// are removed. A rendering that does not fit the capacity leaves the text
// without its tags and uncoloured.
void RenderIncomingFade(char* text, size_t capacity, int depth);

// Replaces every "</font>" by ESC "[xfm" and every "<font *>" that names a
// face (" face=\"NAME\"", NAME at most 31 characters) or a size
// (" size=\"NN\"", at most 2 digits) inside the tag by ESC "[f" NAME ";" NN "m";
// the face is masked to 7 bits with every "m" turned into "M" (a byte that
// would then be a control byte or ";" is dropped). Every other font tag is
// removed. The text never grows.
void ConvertFontTags(char* text);

// Which markup StripMarkup removes.
enum MarkupSet : unsigned {
  kMarkupFonts = 0x1,    // "<font *>", "</font>" and the font escapes
  kMarkupAlt = 0x2,      // "<alt*>", "</alt>"
  kMarkupFade = 0x4,     // "<fade *>", "</fade>"
  kMarkupColours = 0x8,  // the colour names (with "<white>") and "<b>", "<i>", "<u>" with their closings
  kMarkupAll = 0xF,
};
// Removes the chosen markup until none is left, also where a removal joins
// the pieces of a new tag.
void StripMarkup(char* text, unsigned which);

// Counts every complete escape ESC "[" ... "m" (up to the first "m") and, when
// `remove` is set, removes them, also those that a removal joins together
// (ESC ESC "[1m" "[1m" leaves nothing); an ESC "[" without a closing "m" is
// kept. Returns the count of escapes counted or removed.
int StripEscapes(char* text, bool remove);

// Removes the big-text escapes ESC "[8m" and ESC "[x8m" until none is left.
void StripBig(char* text);
