// The emotes file reader over any bytes: every emote has its ']' and every
// word list its name and words, no line beyond the limit; saving the emotes
// it read into the same file gives back the same emotes and the same word
// lists; and every emote expands (with its gender groups and random words)
// within the result limit or fails cleanly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "extras/emote_expansion.h"
#include "extras/emote_file.h"

namespace {

std::vector<std::string> Keys(const StringList& list) {
  std::vector<std::string> keys;
  for (const StringEntry& e : list.Entries()) keys.push_back(e.key);
  return keys;
}

bool Plain(std::string& text, size_t capacity) { return text.size() < capacity; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  EmoteTables tables = ParseEmoteFile(content);
  for (const StringEntry& e : tables.emotes.Entries())
    if (e.key.find(']') == std::string::npos || e.key.size() > kEmoteLineLimit) std::abort();
  for (const StringEntry& e : tables.wordLists.Entries())
    if (e.key.empty() || e.value.empty() || e.key.find(']') != std::string::npos || e.key.size() >= kEmoteLineLimit)
      std::abort();

  const std::vector<std::string> emotes = Keys(tables.emotes);
  if (auto saved = ReplaceEmoteSection(content, emotes)) {
    EmoteTables again = ParseEmoteFile(*saved);
    if (Keys(again.emotes) != emotes) std::abort();
    if (again.wordLists.Entries() != tables.wordLists.Entries()) std::abort();
  } else if (!emotes.empty()) {
    std::abort();  // emotes were read, so there is an emote section
  }

  const MacroExpander macros = Plain;
  Mt19937 random(static_cast<uint32_t>(size) | 1u);
  int expanded = 0;
  for (const std::string& emote : emotes) {
    if (++expanded > 8) break;
    for (std::string_view target : {std::string_view(), std::string_view("pal")}) {
      for (int gender = kGenderFemale; gender <= kGenderUnset; ++gender) {
        ExpandedEmote e = ExpandEmote(EmoteName(emote), target, EmoteExpansion{tables, gender, random, macros});
        if (e.result == EmoteResult::Done && e.text.size() >= kEmoteResultLimit) std::abort();
      }
    }
  }
  return 0;
}
