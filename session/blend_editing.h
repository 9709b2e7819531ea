#pragma once
// The Blender's edits of a colour list and its preview, kept apart from the
// window so that they are tested natively. Each edit takes the selected row
// (-1 for none) and returns the row to select afterwards.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "session/blend_set.h"

// Inserts a copy of the selected colour after it, or black at the end when
// none is selected; nothing when the list already holds 32 colours.
int AddBlendColour(std::vector<uint32_t>& colours, int selected);
// Removes the selected colour; the row below (or the new last) is selected.
int DeleteBlendColour(std::vector<uint32_t>& colours, int selected);
// Moves the selected colour `delta` rows (-1 up, +1 down) when it can.
int MoveBlendColour(std::vector<uint32_t>& colours, int selected, int delta);
// Every channel of `colour` changed by `delta`, kept within 0..255.
uint32_t ShadeColour(uint32_t colour, int delta);

// A run of `length` blocks ('#') and spaces drawn from `seed`.
std::string PreviewPattern(uint32_t seed, size_t length);
// The colour of each byte of `pattern` as the user's lines would show it with
// `set` at `depth` (coloured locally); all 0 when it cannot be rendered.
std::vector<uint32_t> PreviewColours(const BlendSet& set, int depth, std::string_view pattern);
