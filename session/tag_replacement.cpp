#include "session/tag_replacement.h"

#include <string_view>

#include "session/markup_escapes.h"

namespace {

// The expander stops after this many passes.
constexpr int kMaxPasses = 1000;

// An ESC lies between the last "m" before `at` and `at`.
bool InsideEscape(std::string_view text, size_t at) {
  while (at > 0) {
    char c = text[--at];
    if (c == 'm') return false;
    if (c == kEsc) return true;
  }
  return false;
}

enum class Replaced { None, Some, Overflow };

Replaced ReplaceTag(std::string& text, const TagEscape& tag, size_t limit) {
  Replaced result = Replaced::None;
  for (size_t at = text.find(tag.tag); at != std::string::npos; at = text.find(tag.tag, at)) {
    if (InsideEscape(text, at)) {
      ++at;
      continue;
    }
    if (text.size() - tag.tag.size() + tag.escape.size() >= limit) return Replaced::Overflow;
    text.replace(at, tag.tag.size(), tag.escape);
    at += tag.escape.size();
    result = Replaced::Some;
  }
  return result;
}

}  // namespace

bool ReplaceOutgoingTags(std::string& text, size_t capacity) {
  std::string work = text;
  const size_t limit = 2 * capacity;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool replaced = false;
    for (auto table : {OutgoingTagTable(), ExpanderFixedTags()}) {
      for (const TagEscape& tag : table) {
        Replaced result = ReplaceTag(work, tag, limit);
        if (result == Replaced::Overflow) return false;
        replaced = replaced || result == Replaced::Some;
      }
    }
    if (!replaced) break;
  }
  if (work.size() >= capacity) return false;
  text = std::move(work);
  return true;
}
