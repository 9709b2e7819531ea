#pragma once
// The MD5 message digest (RFC 1321).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
 public:
  Md5();
  ~Md5();  // clears the state
  void Update(std::string_view bytes);
  // The digest of everything given; the object is spent afterwards.
  Md5Digest Finish();

 private:
  void Block(const uint8_t* block);
  uint32_t state_[4];
  uint64_t bytes_ = 0;
  uint8_t buffer_[64];
};

Md5Digest Md5Of(std::string_view bytes);
// The 16 digest bytes as a byte string.
inline std::string_view DigestBytes(const Md5Digest& digest) {
  return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}
