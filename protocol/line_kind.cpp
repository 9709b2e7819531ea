/*
 * One table maps each line kind to its YMSG text mode, YCHT type, display category and request
 * label; every lookup scans it.
 */
#include "protocol/line_kind.h"

#include "protocol/wire_names.h"

namespace {

struct KindPlaces {
  LineKind kind;
  const char* ymsgTextMode;
  uint32_t ychtType;
  CategoryIndex category;
  const char* requestLabel;
};
constexpr KindPlaces kKindPlaces[] = {
    {LineKind::Speak, "1", YchtType::Text, kCategoryText, "send your text"},
    {LineKind::Think, "3", YchtType::Thought, kCategoryThought, "send your thoughts"},
    {LineKind::Emote, "2", YchtType::Emote, kCategoryEmote, "express your emotion"},
};

const KindPlaces& PlacesOf(LineKind kind) {
  for (const KindPlaces& places : kKindPlaces)
    if (places.kind == kind) return places;
  // A kind missing from the table gets the first row, the Speak one.
  return kKindPlaces[0];
}

}  // namespace

const char* YmsgTextMode(LineKind kind) { return PlacesOf(kind).ymsgTextMode; }

uint32_t YchtTypeOf(LineKind kind) { return PlacesOf(kind).ychtType; }

CategoryIndex CategoryOf(LineKind kind) { return PlacesOf(kind).category; }

// The reverse lookup scans the table by category. A category no row holds gives Speak, and
// kCategoryText gives Speak through its own row.
LineKind KindOfCategory(int category) {
  for (const KindPlaces& places : kKindPlaces)
    if (places.category == category) return places.kind;
  return LineKind::Speak;
}

const char* RequestLabelOf(LineKind kind) { return PlacesOf(kind).requestLabel; }
