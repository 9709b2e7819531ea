/*
 * Keeps 624 state words and regenerates all of them in Twist once Next has used every one. Each
 * word is tempered before it is returned.
 */
#include "extras/mt19937.h"

namespace {
constexpr size_t kN = 624;
constexpr size_t kM = 397;
constexpr uint32_t kMatrixA = 0x9908b0dfu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;
}  // namespace

Mt19937::Mt19937(uint32_t seed) : index_(kN) {
  state_[0] = seed;
  // The multiplication wraps modulo 2^32 because the words are uint32_t.
  for (size_t i = 1; i < kN; ++i) state_[i] = state_[i - 1] * 69069u;
}

void Mt19937::Twist() {
  for (size_t i = 0; i < kN; ++i) {
    uint32_t y = (state_[i] & kUpperMask) | (state_[(i + 1) % kN] & kLowerMask);
    state_[i] = state_[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  index_ = 0;
}

uint32_t Mt19937::Next() {
  // index_ starts at kN, so the first call twists before any output.
  if (index_ >= kN) Twist();
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}
