/*
 * Runs every tag of both tables over a working copy, pass after pass until a pass replaces
 * nothing, and copies the result back only when it fits.
 */
#include "session/tag_replacement.h"

#include "session/macro_pattern.h"
#include "session/markup_escapes.h"

namespace {

// The expander stops after this many passes.
constexpr int kMaxPasses = 1000;

}  // namespace

bool ReplaceOutgoingTags(std::string& text, size_t capacity) {
  std::string work = text;
  const size_t limit = 2 * capacity;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool replaced = false;
    for (auto table : {OutgoingTagTable(), ExpanderFixedTags()}) {
      for (const TagEscape& tag : table) {
        PatternStep step = ReplacePattern(work, tag.tag, tag.escape, {}, limit);
        if (step == PatternStep::Overflow) return false;
        replaced = replaced || step == PatternStep::Replaced;
      }
    }
    if (!replaced) break;
  }
  // Equal to capacity also fails, because the result and its terminator must both fit.
  if (work.size() >= capacity) return false;
  text = std::move(work);
  return true;
}
