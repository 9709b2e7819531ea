#include "session/entropy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NoiseCase {
  const char* what;
  std::string text;
  bool light, medium, strong;
};

TEST(Entropy, JudgesLinesAtEachLevel) {
  const NoiseCase cases[] = {
      {"one syllable repeated", "hahahahahahahahahaha", true, true, true},
      {"ordinary sentence", "are you coming to the party, then?", false, false, false},
      {"shouted phrase three times", "GO HOME GO HOME GO HOME", false, true, true},
      {"sixteen exclamation marks", std::string(16, '!'), true, true, true},
      {"12 characters of noise", "!!!!!!!!!!!!", false, true, true},
      {"10 characters of noise", "!!!!!!!!!!", false, false, true},
      {"8 characters of noise", "!!!!!!!!", false, false, false},
      {"a line feed defeats the length rule", "!!!\n!!!", true, true, true},
      {"ordinary question", "has anyone seen the new film yet?", false, false, false},
      {"empty line", "", false, false, false},
      {"a flood of smileys", ":):):):):):):):):):)", true, true, true},
  };
  for (const NoiseCase& c : cases) {
    EXPECT_EQ(IsEntropyNoise(c.text, 1), c.light) << c.what;
    EXPECT_EQ(IsEntropyNoise(c.text, 2), c.medium) << c.what;
    EXPECT_EQ(IsEntropyNoise(c.text, 3), c.strong) << c.what;
    EXPECT_FALSE(IsEntropyNoise(c.text, 0)) << c.what;
    EXPECT_FALSE(IsEntropyNoise(c.text, 4)) << c.what;
  }
}

TEST(Entropy, ScoresThePartsOfALine) {
  EntropyScore empty = ScoreEntropy("");
  EXPECT_EQ(empty.length, 0);
  EXPECT_EQ(empty.distinct, 0);
  EXPECT_EQ(empty.shape + empty.repetition, 0);

  // A CR LF pair counts as its line feed only: 2 points for LF, nothing for CR.
  EntropyScore pair = ScoreEntropy("a\r\nb");
  EntropyScore lone = ScoreEntropy("a\nb");
  EXPECT_EQ(pair.length, lone.length);
  EXPECT_EQ(pair.shape, lone.shape);

  // Upper case counts 2 more than lower case, and is folded for the histogram.
  EXPECT_EQ(ScoreEntropy("ABAB").distinct, 2);
  EXPECT_EQ(ScoreEntropy("ABab").distinct, 2);
  EXPECT_GT(ScoreEntropy("ABCD").shape, ScoreEntropy("abcd").shape);

  // A smiley is one "x" and a point of its own.
  EntropyScore smiley = ScoreEntropy(":)");
  EXPECT_EQ(smiley.length, 0);
  EXPECT_EQ(smiley.shape, 1);
  EXPECT_EQ(ScoreEntropy("a :) b").distinct, 4);  // a, space, x, b
}

TEST(Entropy, StaysInsideHostileLines) {
  // Every length around the short-line rule, every byte value, lines that
  // end in the middle of a CR LF pair or a smiley, and lines past the copy
  // limit: the score must stay inside the text (the sanitizers watch).
  for (int level = 1; level <= 3; ++level) {
    for (size_t length = 0; length < 40; ++length) {
      std::string text(length, '\r');
      IsEntropyNoise(text, level);
      std::string escapes;
      while (escapes.size() < length) escapes += "\x1b[31m";
      IsEntropyNoise(escapes.substr(0, length), level);
    }
  }
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  EXPECT_TRUE(IsEntropyNoise(bytes, 1));
  EXPECT_TRUE(IsEntropyNoise(std::string(100000, 'A'), 1));
  EXPECT_TRUE(IsEntropyNoise(std::string(5000, ':') + ")", 3));
  EXPECT_EQ(ScoreEntropy(std::string(100000, 'a')).length, static_cast<long>(kEntropyCopyLimit) - 1);
}

}  // namespace
