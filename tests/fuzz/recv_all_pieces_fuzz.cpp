// RecvAll's loop (ReceiveInPieces) over a transport that answers each receive
// as the fuzzer says: a short read of any size, the end of the stream, an
// error, or a count larger than asked for. The loop must write only inside the
// caller's buffer (sized exactly, so the sanitizer sees any byte beyond), never
// ask for more than a piece or for nothing, keep the bytes in order, and
// return the length, the count at the end of the stream, or -1.
//
// Input: two bytes give the length asked for (at most 16383); then each
// script byte decides one receive: 0xF0 and up an error, 0xE0..0xEF the end,
// 0xD0..0xDF a count one more than asked, anything else a short read of
// (byte + 1) bytes, at most what was asked. The received bytes are the script
// bytes themselves.
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int length = (data[0] << 8 | data[1]) & 0x3FFF;
  const uint8_t* script = data + 2;
  size_t steps = size - 2;
  size_t step = 0;
  std::vector<uint8_t> delivered;
  enum { kRunning, kEnded, kFailed } how = kRunning;

  auto receive = [&](char* into, int most) {
    if (most <= 0 || most > kRecvPiece) std::abort();
    if (step >= steps) {
      how = kEnded;
      return 0;
    }
    uint8_t decision = script[step++];
    if (decision >= 0xF0) {
      how = kFailed;
      return -1;
    }
    if (decision >= 0xE0) {
      how = kEnded;
      return 0;
    }
    if (decision >= 0xD0) {
      how = kFailed;
      return most + 1;  // a transport gone wrong: the loop must not trust it
    }
    int n = decision + 1 < most ? decision + 1 : most;
    for (int i = 0; i < n; ++i) {
      into[i] = static_cast<char>(decision);
      delivered.push_back(decision);
    }
    return n;
  };

  std::unique_ptr<char[]> buffer(new char[length > 0 ? length : 1]);
  int got = ReceiveInPieces(receive, buffer.get(), length);
  if (how == kFailed) {
    if (got != -1) std::abort();
    return 0;
  }
  if (got < 0 || got > length || static_cast<size_t>(got) != delivered.size()) std::abort();
  if (how == kRunning && got != length) std::abort();  // stopped early without a reason
  if (how == kEnded && got == length && length > 0) std::abort();  // asked again after the whole length came
  for (int i = 0; i < got; ++i)
    if (static_cast<uint8_t>(buffer[i]) != delivered[static_cast<size_t>(i)]) std::abort();
  return 0;
}
