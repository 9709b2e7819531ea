#pragma once
// The noise score of a line: how far it is from ordinary lower-case prose.
// Shouting, runs of one character, punctuation, smileys, long words without
// vowels and repeated syllables all raise it. The score reads the line with
// explicit bounds, whatever its length and bytes (an empty line included).
#include <cstddef>
#include <string_view>

// The filter's levels ([Spam] Entropy): 0 off, 1 light, 2 medium, 3 strong.
inline constexpr int kEntropyOff = 0;
inline constexpr int kEntropyStrong = 3;
// The most bytes of a line the score looks at.
inline constexpr size_t kEntropyCopyLimit = 2000;

// The parts of the score, for the test and for the curious.
struct EntropyScore {
  long shape = 0;       // per-character and word-shape points, smileys included
  long repetition = 0;  // repeated units (R)
  long length = 0;      // cleaned length minus one (L)
  long distinct = 0;    // distinct characters (D)
};

// Scores the first kEntropyCopyLimit bytes of `text`.
EntropyScore ScoreEntropy(std::string_view text);

// True when the line is noise at `level` (outside 1..3 nothing is noise):
// a line without a line feed and at most 14 - 2 * level bytes long passes;
// otherwise L / max(D, 1) + shape + repetition > (4 - level) * L.
bool IsEntropyNoise(std::string_view text, int level);
