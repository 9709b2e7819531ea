#pragma once
// The MT19937 generator with its first published seeding, in which each state
// word is the previous one times 69069. The emotes draw their random words
// from it, so that a given seed always picks the same words.
#include <array>
#include <cstddef>
#include <cstdint>

class Mt19937 {
 public:
  explicit Mt19937(uint32_t seed);
  // The next tempered 32-bit output.
  uint32_t Next();

 private:
  void Twist();
  std::array<uint32_t, 624> state_;
  size_t index_;
};
