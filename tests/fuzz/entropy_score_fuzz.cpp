// The noise score over any bytes: it reads only inside the line (the
// sanitizers watch), its parts stay in their ranges, and a short line
// without a line feed is never noise.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/entropy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  EntropyScore score = ScoreEntropy(text);
  if (score.length < 0 || score.length >= static_cast<long>(kEntropyCopyLimit)) std::abort();
  if (score.distinct < 0 || score.distinct > 256 || score.shape < 0 || score.repetition < 0) std::abort();
  for (int level = 0; level <= 4; ++level) {
    bool noise = IsEntropyNoise(text, level);
    if (noise && (level == 0 || level == 4)) std::abort();
    if (noise && text.find('\n') == std::string_view::npos && text.size() <= static_cast<size_t>(14 - 2 * level))
      std::abort();
  }
  return 0;
}
