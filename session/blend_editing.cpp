/*
 * Edits a colour list by selected row and builds the Blender's preview. The preview is a seeded
 * pattern of '#' runs plus the colour each of its bytes would get. The colours come from rendering
 * the pattern through RenderColours and reading the colour escapes back out of the output.
 */
#include "session/blend_editing.h"

#include <algorithm>
#include <cstdio>

#include "session/markup_escapes.h"

int AddBlendColour(std::vector<uint32_t>& colours, int selected) {
  if (colours.size() >= kMaxBlendColours) return selected;
  // With no valid selection, black is appended. A valid selection gets a copy just below it, and
  // the copy is selected: row 2 of 5 becomes rows 2 and 3, with 3 selected.
  if (selected < 0 || size_t(selected) >= colours.size()) {
    colours.push_back(0);
    return int(colours.size()) - 1;
  }
  colours.insert(colours.begin() + selected + 1, colours[size_t(selected)]);
  return selected + 1;
}

int DeleteBlendColour(std::vector<uint32_t>& colours, int selected) {
  // An invalid selection changes nothing: a negative one comes back as it is, and one past the end
  // gives -1. After an erase the same index stays selected unless it fell off the end. An emptied
  // list gives -1.
  if (selected < 0 || size_t(selected) >= colours.size()) return selected < int(colours.size()) ? selected : -1;
  colours.erase(colours.begin() + selected);
  return std::min(selected, int(colours.size()) - 1);
}

int MoveBlendColour(std::vector<uint32_t>& colours, int selected, int delta) {
  int target = selected + delta;
  if (selected < 0 || size_t(selected) >= colours.size() || target < 0 || size_t(target) >= colours.size()) {
    return selected;
  }
  std::swap(colours[size_t(selected)], colours[size_t(target)]);
  return target;
}

uint32_t ShadeColour(uint32_t colour, int delta) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // Each low byte is shifted and clamped on its own, so 0x10F0FF with +32 gives 0x30FFFF. The
    // top byte is dropped.
    int channel = std::clamp(int((colour >> shift) & 0xFF) + delta, 0, 255);
    out |= uint32_t(channel) << shift;
  }
  return out;
}

std::string PreviewPattern(uint32_t seed, size_t length) {
  std::string pattern;
  // Setting the low bit makes the state nonzero. Each step gives a run of 1 to 6 blocks, cut to
  // fit, then one space if room is left.
  uint32_t state = seed | 1;
  while (pattern.size() < length) {
    state = state * 1103515245u + 12345u;
    size_t run = 1 + (state >> 16) % 6;
    pattern.append(std::min(run, length - pattern.size()), '#');
    if (pattern.size() < length) pattern.push_back(' ');
  }
  return pattern;
}

std::vector<uint32_t> PreviewColours(const BlendSet& set, int depth, std::string_view pattern) {
  std::vector<uint32_t> colours(pattern.size(), 0);
  if (set.colours.empty()) return colours;
  // Room for an escape before every byte and the spare room the last one asks.
  std::string out(pattern.size() * 11 + 16, '\0');
  RenderRules plain{false, false, false};
  auto used = std::span(set.colours).first(std::min(set.colours.size(), kMaxBlendColours));
  if (RenderColours(out.data(), pattern, out.size(), used, set.mode, depth, plain) != 0) return colours;
  uint32_t current = 0;
  size_t index = 0;
  // Each byte that is not an escape stands for one pattern byte and takes the colour of the latest
  // escape before it. Each escape is skipped as 10 bytes.
  for (size_t at = 0; out[at] && index < colours.size();) {
    if (out[at] == kEsc) {  // ESC "[#" rrggbb "m"
      unsigned r = 0, g = 0, b = 0;
      // The escape carries #rrggbb, which is packed back as 0x00BBGGRR.
      if (std::sscanf(out.c_str() + at, "\x1B[#%2x%2x%2xm", &r, &g, &b) == 3) current = r | g << 8 | b << 16;
      at += 10;
      continue;
    }
    colours[index++] = current;
    ++at;
  }
  return colours;
}
