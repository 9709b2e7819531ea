#include "session/entropy.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/chars.h"
#include "core/display_recognisers.h"

namespace {

constexpr std::string_view kNoisyPunctuation = "!|(),-<>/\\*-=+_~#:";
constexpr std::string_view kVowels = "aeiouy";
// Characters of a word beyond this many add a point each.
constexpr long kLongWord = 16;

bool IsVowel(unsigned char c) { return kVowels.find(static_cast<char>(c)) != std::string_view::npos; }

// The byte at `at`, or -1 past the end: the walk never reads beyond the copy.
int ByteAt(std::string_view text, size_t at) {
  return at < text.size() ? static_cast<unsigned char>(text[at]) : -1;
}

// The line with each smiley code replaced by one "x"; `smileys` counts them.
std::string ReplaceSmileys(std::string_view text, long* smileys) {
  std::string copy;
  copy.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    SmileyMatch smiley = SmileyAt(text.substr(at), true);
    if (smiley.length > 0) {
      copy += 'x';
      ++*smileys;
      at += smiley.length;
    } else {
      copy += text[at++];
    }
  }
  return copy;
}

// The points of one character c with its followers d and e (-1 past the end).
long CharacterPoints(unsigned char c, int d, int e) {
  long points = 0;
  if (c == '\n') points += (d == '\r' || d == '\n') ? 2 : 1;
  if (c == d && d == e) ++points;
  if (kNoisyPunctuation.find(static_cast<char>(c)) != std::string_view::npos) ++points;
  if (c > 127) points += 2;
  if (c == '!') ++points;
  if (!IsLower(c)) points += IsUpper(c) ? 2 : 1;
  return points;
}

// The repetition score of the cleaned text: repeated neighbours, and units
// (a character up to its next occurrence, white space or punctuation) of two
// or more characters that occur again later.
long RepetitionScore(std::string_view cleaned) {
  long score = 0;
  for (size_t p = 0; p + 1 < cleaned.size(); ++p) {
    unsigned char c = static_cast<unsigned char>(cleaned[p]);
    if (IsBlank(c)) continue;
    if (ByteAt(cleaned, p + 1) == ByteAt(cleaned, p + 2)) {
      ++score;
      continue;
    }
    size_t end = p + 1;
    while (end < cleaned.size()) {
      unsigned char next = static_cast<unsigned char>(cleaned[end]);
      if (next == c || IsBlank(next) || IsPunct(next)) break;
      ++end;
    }
    std::string_view unit = cleaned.substr(p, end - p);
    if (unit.size() < 2) continue;
    for (size_t at = cleaned.find(unit, p + 1); at != std::string_view::npos; at = cleaned.find(unit, at + 1))
      ++score;
  }
  return score;
}

}  // namespace

EntropyScore ScoreEntropy(std::string_view text) {
  EntropyScore result;
  std::string copy = ReplaceSmileys(text.substr(0, std::min(text.size(), kEntropyCopyLimit)), &result.shape);
  std::string cleaned;
  cleaned.reserve(copy.size());
  std::array<bool, 256> seen{};
  long wordLength = 1;  // the first word counts as already started
  bool wordHasVowel = false;
  for (size_t at = 0; at < copy.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(copy[at]);
    int d = ByteAt(copy, at + 1);
    int e = ByteAt(copy, at + 2);
    if (c == '\r' && d == '\n') continue;  // the CR of a CR LF pair counts for nothing
    result.shape += CharacterPoints(c, d, e);
    if (IsUpper(c)) c = ToLower(c);
    if (IsBlank(c)) {
      if (d < 0 || !IsLetterOrDigit(static_cast<unsigned char>(d))) ++result.shape;
      if (!wordHasVowel) ++result.shape;
      wordLength = 0;
      wordHasVowel = false;
    } else {
      if (++wordLength > kLongWord) ++result.shape;
      if (IsVowel(c)) wordHasVowel = true;
    }
    seen[c] = true;
    cleaned += static_cast<char>(c);
  }
  result.distinct = static_cast<long>(std::count(seen.begin(), seen.end(), true));
  result.length = cleaned.empty() ? 0 : static_cast<long>(cleaned.size()) - 1;
  result.repetition = RepetitionScore(cleaned);
  return result;
}

bool IsEntropyNoise(std::string_view text, int level) {
  if (level <= kEntropyOff || level > kEntropyStrong) return false;
  if (text.find('\n') == std::string_view::npos && text.size() <= static_cast<size_t>(14 - 2 * level)) return false;
  EntropyScore score = ScoreEntropy(text);
  long total = score.length / std::max(score.distinct, 1L) + score.shape + score.repetition;
  return total > (4 - level) * score.length;
}
