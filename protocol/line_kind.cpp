#include "protocol/line_kind.h"

#include "protocol/wire_names.h"

const char* YmsgTextMode(LineKind kind) {
  switch (kind) {
    case LineKind::Think: return "3";
    case LineKind::Emote: return "2";
    case LineKind::Speak: break;
  }
  return "1";
}

uint32_t YchtTypeOf(LineKind kind) {
  switch (kind) {
    case LineKind::Think: return YchtType::Thought;
    case LineKind::Emote: return YchtType::Emote;
    case LineKind::Speak: break;
  }
  return YchtType::Text;
}

CategoryIndex CategoryOf(LineKind kind) {
  switch (kind) {
    case LineKind::Think: return kCategoryThought;
    case LineKind::Emote: return kCategoryEmote;
    case LineKind::Speak: break;
  }
  return kCategoryText;
}

LineKind KindOfCategory(int category) {
  if (category == kCategoryThought) return LineKind::Think;
  if (category == kCategoryEmote) return LineKind::Emote;
  return LineKind::Speak;
}
