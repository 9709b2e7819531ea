// The Blender's list edits and its preview.
#include "session/blend_editing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Colours = std::vector<uint32_t>;

// Each row runs one edit on a copy of `before` and checks both the list and the returned
// selection, where -1 means nothing is selected. With a selection, add inserts a copy right after
// it and selects the copy. With none, add appends 0 and selects it. Delete keeps the index unless
// the last entry went, then steps back one. Deleting the only entry gives -1. A move past either
// edge changes nothing.
TEST(BlendEditing, ListEdits) {
  const struct {
    const char* what;
    Colours before;
    int selected;
    // Capture-less lambdas convert to this function pointer, which is how the move rows fix
    // MoveBlendColour's direction to -1 or 1.
    int (*edit)(Colours&, int);
    Colours after;
    int selectedAfter;
  } rows[] = {
      {"add a copy after", {1, 2, 3}, 1, AddBlendColour, {1, 2, 2, 3}, 2},
      {"add black at the end", {1, 2}, -1, AddBlendColour, {1, 2, 0}, 2},
      {"add to an empty list", {}, -1, AddBlendColour, {0}, 0},
      {"delete the middle", {1, 2, 3}, 1, DeleteBlendColour, {1, 3}, 1},
      {"delete the last", {1, 2, 3}, 2, DeleteBlendColour, {1, 2}, 1},
      {"delete the only one", {1}, 0, DeleteBlendColour, {}, -1},
      {"delete without selection", {1, 2}, -1, DeleteBlendColour, {1, 2}, -1},
      {"up", {1, 2, 3}, 2, [](Colours& c, int s) { return MoveBlendColour(c, s, -1); }, {1, 3, 2}, 1},
      {"up at the top", {1, 2, 3}, 0, [](Colours& c, int s) { return MoveBlendColour(c, s, -1); }, {1, 2, 3}, 0},
      {"down", {1, 2, 3}, 0, [](Colours& c, int s) { return MoveBlendColour(c, s, 1); }, {2, 1, 3}, 1},
      {"down at the bottom", {1, 2, 3}, 2, [](Colours& c, int s) { return MoveBlendColour(c, s, 1); }, {1, 2, 3}, 2},
  };
  for (const auto& row : rows) {
    Colours colours = row.before;
    EXPECT_EQ(row.edit(colours, row.selected), row.selectedAfter) << row.what;
    EXPECT_EQ(colours, row.after) << row.what;
  }
  // A list already at kMaxBlendColours takes no more: the selection 3 comes back unchanged and the
  // size stays at the limit.
  Colours full(kMaxBlendColours, 7);
  EXPECT_EQ(AddBlendColour(full, 3), 3);
  EXPECT_EQ(full.size(), kMaxBlendColours);
}

TEST(BlendEditing, Shades) {
  // Each byte moves by the offset and is clamped to 0..255. For example, 0xF8 + 16 = 0x108 clamps
  // to 0xFF while 0x05 + 16 gives 0x15, and 0x0A - 16 clamps to 0x00.
  EXPECT_EQ(ShadeColour(0x102030, 16), 0x203040u);
  EXPECT_EQ(ShadeColour(0xF8FF05, 16), 0xFFFF15u);
  EXPECT_EQ(ShadeColour(0x0A0010, -16), 0x000000u);
  EXPECT_EQ(ShadeColour(0x808080, -1), 0x7F7F7Fu);
}

TEST(BlendEditing, PreviewFollowsModeAndDepth) {
  // The pattern must have exactly the requested width, contain at least one space, and come out
  // identical for the same arguments.
  std::string pattern = PreviewPattern(42, 40);
  ASSERT_EQ(pattern.size(), 40u);
  EXPECT_NE(pattern.find(' '), std::string::npos);
  EXPECT_EQ(pattern, PreviewPattern(42, 40));

  BlendSet set{{0x0000FF, 0xFF0000}, BlendMode::Alternating};
  // Alternating switches colour on every character, the space included. In Funky mode, "ab" keeps
  // the first colour and " c" takes the second.
  std::vector<uint32_t> colours = PreviewColours(set, 8, "ab c");
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000}));
  set.mode = BlendMode::Funky;
  EXPECT_EQ(PreviewColours(set, 8, "ab c"), (std::vector<uint32_t>{0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}));
  set.mode = BlendMode::Blended;
  // Depth 1 keeps only the top bit of each byte, so red's 0xFF becomes 0x80. The second
  // character's blended midpoint has bytes below 0x80, so it becomes 0. Depth 0 or an empty set
  // still yields one colour per character, all 0.
  EXPECT_EQ(PreviewColours(set, 1, "ab"), (std::vector<uint32_t>{0x000080, 0x000000}));
  EXPECT_EQ(PreviewColours(set, 0, "ab"), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(PreviewColours({}, 4, "ab"), (std::vector<uint32_t>{0, 0}));
}

}  // namespace
