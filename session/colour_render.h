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

// Writes `text` coloured with `colours` (0x00BBGGRR, at least one) into `out`,
// which holds `capacity` bytes with the terminator. A colour escape ESC "[#"
// rrggbb "m" goes before each colourable byte whose colour differs from the
// last escape written. Not colourable (and taking no colour): the bytes of an
// escape (ESC "[" up to the next "m", or to the end when none follows) and
// everything between a link escape ESC "[lm" and its ESC "[xlm" (nesting is
// counted). Blended gradients are computed with the channel mask of `depth`;
// when the result does not fit, the mask loses its lowest bit (fewer distinct
// colours, fewer escapes) and the rendering is tried again. Returns 0, or -1
// when it cannot fit (or the mask is 0, as at depth 0); `out` then holds an
// empty text.
int RenderColours(char* out, std::string_view text, size_t capacity, std::span<const uint32_t> colours,
                  BlendMode mode, int depth);
