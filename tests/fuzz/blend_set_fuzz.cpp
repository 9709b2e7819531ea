// Blend sets and the Blender's edits over any input. A stored set read back
// holds at most 32 colours of 24 bits and a known mode, and its stored form
// reads back as the same set; a blended line fits its buffer or is left as it
// was; the Blender's edits keep the list within 32 colours and select a row
// that exists; a named set saved through the settings file is found again
// under its name and under the name the list of saved sets shows.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/strings.h"
#include "core/settings.h"
#include "session/blend_editing.h"
#include "session/blend_set.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

void CheckSet(const BlendSet& set) {
  if (set.colours.size() > kMaxBlendColours || int(set.mode) < 0 || int(set.mode) > 3) std::abort();
  for (uint32_t colour : set.colours)
    if (colour > 0xFFFFFF) std::abort();
}

void CheckTag(const BlendSet& set) {
  std::string tag = BuildFadeTag(set);
  std::string_view open = set.mode == BlendMode::Alternating ? "<alt " : "<fade ";
  size_t n = set.colours.size();
  // "#rrggbb" a colour, "," between them.
  if (!tag.starts_with(open) || tag.back() != '>' || tag.size() != open.size() + (n ? 8 * n - 1 : 0) + 1) std::abort();
}

void CheckBlendText(FuzzedDataProvider& in, const BlendSet& set) {
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, 700);
  const bool serverTag = in.ConsumeBool();
  const int depth = in.ConsumeIntegralInRange<int>(-2, 10);
  const std::string original = in.ConsumeRandomLengthString(300);
  std::string text = original;
  int rc = BlendText(text, capacity, serverTag, set, depth);
  if (rc == 0) {
    if (text.size() >= capacity) std::abort();
    if (set.colours.empty() && text != original) std::abort();
  } else if (rc != -1 || text != original) {
    std::abort();
  }
}

// One edit a byte of the script: add, delete, move up, move down, shade.
void CheckEdits(FuzzedDataProvider& in, std::vector<uint32_t> colours) {
  int selected = colours.empty() ? -1 : 0;
  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    const size_t before = colours.size();
    std::vector<uint32_t> sortedBefore = colours;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    const uint8_t op = in.ConsumeIntegral<uint8_t>();
    // The list box selects a row or nothing.
    if (op & 0x80) selected = in.ConsumeIntegralInRange<int>(-1, int(before) - 1);
    const bool rowSelected = selected >= 0 && size_t(selected) < before;
    switch (op % 5) {
      case 0:
        selected = AddBlendColour(colours, selected);
        if (colours.size() != std::min(before + 1, kMaxBlendColours)) std::abort();
        break;
      case 1:
        selected = DeleteBlendColour(colours, selected);
        if (colours.size() != before - (rowSelected ? 1 : 0)) std::abort();
        break;
      case 2:
      case 3: {
        selected = MoveBlendColour(colours, selected, op % 5 == 2 ? -1 : 1);
        std::vector<uint32_t> sortedAfter = colours;
        std::sort(sortedAfter.begin(), sortedAfter.end());
        if (sortedAfter != sortedBefore) std::abort();
        break;
      }
      default: {
        const int delta = in.ConsumeIntegralInRange<int>(-300, 300);
        const uint32_t colour = in.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
        uint32_t shaded = ShadeColour(colour, delta);
        for (int shift = 0; shift < 24; shift += 8) {
          int want = std::clamp(int(colour >> shift & 0xFF) + delta, 0, 255);
          if (int(shaded >> shift & 0xFF) != want) std::abort();
        }
        if (shaded > 0xFFFFFF) std::abort();
        break;
      }
    }
    if (colours.size() > kMaxBlendColours || selected < -1 || selected >= int(colours.size())) std::abort();
  }
}

void CheckPreview(FuzzedDataProvider& in, const BlendSet& set) {
  const size_t length = in.ConsumeIntegralInRange<size_t>(0, 120);
  std::string pattern = PreviewPattern(in.ConsumeIntegral<uint32_t>(), length);
  if (pattern.size() != length || pattern.find_first_not_of("# ") != std::string::npos) std::abort();
  std::vector<uint32_t> colours = PreviewColours(set, in.ConsumeIntegralInRange<int>(0, 8), pattern);
  if (colours.size() != length) std::abort();
  for (uint32_t colour : colours)
    if (colour > 0xFFFFFF) std::abort();
}

bool SameNameNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && FindNoCase(a, b) == 0; }

// The Blender's Apply with a typed name, then choosing that name again from
// the list of saved sets.
void CheckSavedByName(FuzzedDataProvider& in, const BlendSet& set) {
  IniFile ini(ScratchIniPath());
  ini.DeleteSection("Blend");
  ini.DeleteSection("Options");
  UserBlend mine;
  mine.SetSet(set);
  mine.SetName(in.ConsumeRandomLengthString(40));
  if (mine.Name().size() > kBlendNameLimit) std::abort();
  if (!mine.Save(ini)) std::abort();
  const std::string name = mine.Name();
  if (name.empty() || set.colours.empty()) return;
  const BlendSet saved = mine.Set();
  // Another set becomes current, so the saved one can only come from its name.
  UserBlend other;
  other.SetSet(BlendSet{{0x123456}, BlendMode::Funky});
  other.SetName("");
  if (!other.Save(ini)) std::abort();

  std::vector<std::string> names = UserBlend::SavedNames(ini);
  auto listed = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameNameNoCase(n, name); });
  if (listed == names.end()) std::abort();
  UserBlend chosen;
  chosen.LoadSet(ini, *listed);
  if (chosen.Set() != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const BlendSet set = ParseBlendSet(in.ConsumeRandomLengthString(500));
  CheckSet(set);
  if (ParseBlendSet(FormatBlendSet(set)) != set) std::abort();
  CheckTag(set);
  CheckBlendText(in, set);
  CheckPreview(in, set);
  CheckSavedByName(in, set);
  CheckEdits(in, set.colours);
  return 0;
}
