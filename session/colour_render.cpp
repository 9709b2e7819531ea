#include "session/colour_render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/chars.h"
#include "core/display_recognisers.h"
#include "session/markup_escapes.h"

namespace {

constexpr size_t kColourEscapeLength = 10;   // ESC "[#" rrggbb "m"
constexpr size_t kColourEscapeRoom = 13;     // the room an escape needs left
constexpr size_t kMaxColours = 32;

// The colour of each colourable byte, from the colour table of the set over
// `positions` entries (the colourable bytes and one more).
class ColourTable {
 public:
  ColourTable(std::span<const uint32_t> colours, BlendMode mode, size_t positions, uint8_t mask)
      : colours_(colours.first(std::min(colours.size(), kMaxColours))), mode_(mode), positions_(positions),
        mask_(mask) {
    size_t c = colours_.size();
    if (Gradient()) {
      for (size_t k = 0; k < c; ++k) starts_[k] = k * (positions_ - 1) / (c - 1);
    }
  }

  // The colour of colourable byte `index`; `blanks` counts the whitespace
  // bytes among the colourable ones so far, this one included.
  uint32_t At(size_t index, size_t blanks) const {
    size_t c = colours_.size();
    if (c == 1) return colours_[0];
    if (mode_ == BlendMode::Chunky) return colours_[std::min(index * c / positions_, c - 1)];
    if (mode_ == BlendMode::Funky) return colours_[blanks % c];
    if (!Gradient()) return colours_[index % c];
    if (index >= positions_ - 1) return colours_[c - 1];
    size_t k = 0;
    while (k + 2 < c && index >= starts_[k + 1]) ++k;
    return Blend(colours_[k], colours_[k + 1], index - starts_[k], starts_[k + 1] - starts_[k]);
  }

  // The colours follow each other (Alternating, or Blended without room for
  // a gradient): blocks of bytes take them in turn.
  bool Cycles() const { return mode_ == BlendMode::Alternating || (mode_ == BlendMode::Blended && !Gradient()); }

 private:
  bool Gradient() const { return mode_ == BlendMode::Blended && positions_ > colours_.size() && colours_.size() > 1; }

  // Entry j of n between colours a and b: each channel a*(n-j)/n + b*j/n,
  // both terms truncated, then masked.
  uint32_t Blend(uint32_t a, uint32_t b, size_t j, size_t n) const {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      size_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
      size_t channel = (ca * (n - j)) / n + (cb * j) / n;
      out |= uint32_t(channel & mask_) << shift;
    }
    return out;
  }

  std::span<const uint32_t> colours_;
  BlendMode mode_;
  size_t positions_;
  uint8_t mask_;
  std::array<size_t, kMaxColours> starts_{};
};

bool IsAddressPrefix(std::string_view text) {
  size_t prefix = LinkPrefixAt(text);
  return prefix > 0 && text[0] != '<' && text[0] != '/';
}

// The length of the stretch at `at` that is copied whole and takes no colour
// (besides escapes and link text), or 0 when the byte there takes one.
size_t UncolouredAt(std::string_view text, size_t at, const RenderRules& rules) {
  std::string_view rest = text.substr(at);
  if (rules.codePageTranslation && at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0xC0) return 1;
  for (std::string_view sound : {std::string_view("<snd="), std::string_view("snd=")}) {
    if (!rest.starts_with(sound)) continue;
    size_t close = rest.find('>', sound.size());
    if (close != std::string_view::npos) return close + 1;
  }
  if (rules.smileys) {
    if (size_t length = SmileyAt(rest, false).length) return length;
  }
  if (rules.addresses && IsAddressPrefix(rest)) {
    size_t end = 0;
    while (end < rest.size() && rest[end] != '"' && !IsBlank(static_cast<unsigned char>(rest[end]))) ++end;
    return end;
  }
  return 0;
}

// A stretch of the text as the renderer sees it: one byte that takes a
// colour, or bytes copied as they are.
struct Piece {
  std::string_view bytes;
  bool colourable;
};

// The text in pieces, found once for all the attempts of a rendering.
std::vector<Piece> SplitText(std::string_view text, const RenderRules& rules) {
  std::vector<Piece> pieces;
  auto copy = [&](size_t at, size_t length) {
    if (!pieces.empty() && !pieces.back().colourable) {
      pieces.back().bytes = text.substr(size_t(pieces.back().bytes.data() - text.data()),
                                        pieces.back().bytes.size() + length);
    } else {
      pieces.push_back({text.substr(at, length), false});
    }
  };
  int linkDepth = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == kEsc && at + 1 < text.size() && text[at + 1] == '[') {
      size_t m = text.find('m', at + 2);
      size_t length = m == std::string_view::npos ? text.size() - at : m + 1 - at;
      std::string_view escape = text.substr(at, length);
      if (escape == kEscLink) ++linkDepth;
      if (escape == kEscLinkOff && linkDepth > 0) --linkDepth;
      copy(at, length);
      at += length;
      continue;
    }
    size_t whole = linkDepth > 0 ? 1 : UncolouredAt(text, at, rules);
    if (whole > 0) {
      copy(at, whole);
      at += whole;
      continue;
    }
    pieces.push_back({text.substr(at, 1), true});
    ++at;
  }
  return pieces;
}

// One attempt: colours taken with `mask`, each kept for `block` colourable
// bytes.
bool RenderAttempt(char* out, std::span<const Piece> pieces, size_t capacity, std::span<const uint32_t> colours,
                   BlendMode mode, size_t positions, uint8_t mask, size_t block) {
  ColourTable table(colours, mode, positions, mask);
  size_t written = 0, index = 0, blanks = 0;
  bool anyColour = false;
  uint32_t last = 0, current = 0;
  auto put = [&](std::string_view bytes) {
    if (written + bytes.size() >= capacity) return false;
    std::memcpy(out + written, bytes.data(), bytes.size());
    written += bytes.size();
    return true;
  };
  bool fits = true;
  for (const Piece& piece : pieces) {
    if (piece.colourable) {
      if (IsBlank(static_cast<unsigned char>(piece.bytes[0]))) ++blanks;
      if (index % block == 0) current = table.At(table.Cycles() ? index / block : index, blanks);
      ++index;
      if (!anyColour || current != last) {
        if (capacity - written < kColourEscapeRoom) {
          fits = false;
          break;
        }
        std::string escape = RgbColourEscape(current);
        std::memcpy(out + written, escape.data(), kColourEscapeLength);
        written += kColourEscapeLength;
        anyColour = true;
        last = current;
      }
    }
    if (!put(piece.bytes)) {
      fits = false;
      break;
    }
  }
  out[fits ? written : 0] = 0;
  return fits;
}

}  // namespace

uint8_t DepthMask(int depth) {
  depth = std::clamp(depth, 0, 8);
  return static_cast<uint8_t>((0xFF00 >> depth) & 0xFF);
}

int RenderColours(char* out, std::string_view text, size_t capacity, std::span<const uint32_t> colours,
                  BlendMode mode, int depth, const RenderRules& rules) {
  if (capacity == 0) return -1;
  out[0] = 0;
  const uint8_t depthMask = DepthMask(depth);
  if (colours.empty() || depthMask == 0) return -1;
  const std::vector<Piece> pieces = SplitText(text, rules);
  const size_t colourable =
      size_t(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.colourable; }));
  const size_t positions = colourable + 1;
  for (uint8_t mask = depthMask; mask != 0; mask = static_cast<uint8_t>(mask << 1)) {
    if (RenderAttempt(out, pieces, capacity, colours, mode, positions, mask, 1)) return 0;
  }
  // Wider blocks: fewer escapes, down to one for the whole line.
  for (size_t block = 2; block < positions; block = std::min(colourable, block + std::max<size_t>(1, block / 2))) {
    if (RenderAttempt(out, pieces, capacity, colours, mode, positions, depthMask, block)) return 0;
    if (block == colourable) break;
  }
  return -1;
}
