#pragma once
// Colouring a text character by character: a colour escape before each byte
// whose colour differs from the last one written. Used for others' fade and
// alternating-colour tags, and by the rainbow blending of the user's lines.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// How the colours of a set are laid over the text.
enum class BlendMode {
  Blended = 0,      // a gradient from colour to colour across the line
  Alternating = 1,  // one colour after the other, byte by byte
  Chunky = 2,       // equal blocks, one per colour
  Funky = 3,        // the next colour at every whitespace
};

// The per-channel mask of colour depth 0..8 (its highest bits): 0 gives 0,
// 1 gives 0x80, 4 gives 0xF0, 8 (and above) gives 0xFF.
uint8_t DepthMask(int depth);

// What else the renderer keeps together and leaves uncoloured.
struct RenderRules {
  bool smileys = true;           // a smiley code of the display is copied whole, uncoloured
  bool addresses = true;         // a web address is copied whole, uncoloured
  bool codePageTranslation = false;  // the byte after a lead byte (0xC0 and above) takes no colour
};

// Writes `text` coloured with `colours` (0x00BBGGRR, at least one) into `out`,
// which holds `capacity` bytes with the terminator. A colour escape ESC "[#"
// rrggbb "m" goes before each colourable byte whose colour differs from the
// last escape written. Not colourable (and taking no colour): the bytes of an
// escape (ESC "[" up to the next "m", or to the end when none follows),
// everything between a link escape ESC "[lm" and its ESC "[xlm" (nesting is
// counted), a sound tag ("<snd=" or "snd=" up to the next ">"), and by the
// `rules` smiley codes, web addresses (up to the next blank or double quote)
// and the byte after a lead byte. Blended gradients are computed with the
// channel mask of `depth`; when the result does not fit, the mask loses its
// lowest bit (fewer distinct colours, fewer escapes) and the rendering is
// tried again; when even the coarsest mask does not fit, the colours are laid
// in ever wider blocks of bytes, so a long line gets fewer escapes instead of
// being cut. Returns 0, or -1 when it cannot fit even as one block (or the mask
// is 0, as at depth 0); `out` then holds an empty text.
int RenderColours(char* out, std::string_view text, size_t capacity, std::span<const uint32_t> colours,
                  BlendMode mode, int depth, const RenderRules& rules = {});
