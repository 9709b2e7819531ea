#pragma once
// The answer to the YMSG login challenge: two 24-character responses computed
// from the password, the user name and the challenge text.
#include <string>
#include <string_view>

struct ChallengeAnswer {
  std::string first;   // key 6
  std::string second;  // key 96
};

// The challenge must have at least kMinChallengeLength bytes (the computation
// reads its bytes 0 to 15).
inline constexpr size_t kMinChallengeLength = 16;

// The two responses for `user` and `password` to `challenge`, which must be at
// least kMinChallengeLength bytes long. Every intermediate text is cleared.
ChallengeAnswer ComputeChallengeAnswer(std::string_view user, std::string_view password, std::string_view challenge);
