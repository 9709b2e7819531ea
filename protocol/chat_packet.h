#pragma once
// The incoming packet record: one fixed 2048-byte block, zeroed before each
// read, that the reader fills and the handlers work on in place.
#include <cstddef>
#include <cstdint>

// The largest payload accepted; a length of kHugePacketLength or more is
// rejected and drained.
inline constexpr uint32_t kMaxPayloadLength = 2022;
inline constexpr uint32_t kHugePacketLength = kMaxPayloadLength + 1;
// Marks a packet made locally (local echo); dispatch masks it off.
inline constexpr uint32_t kLocalPacketBit = 0x8000;
inline constexpr uint32_t kPacketTypeMask = 0x7FFF;

struct ChatPacket {
  uint64_t arrivalTicks;  // the calibrated tick clock at arrival
  uint32_t type;          // YCHT type or YMSG service; kLocalPacketBit for local echo
  int32_t status;         // YMSG: the signed status; YCHT: the 16-bit status word, sign-extended
  uint32_t length;        // payload bytes
  uint8_t sessionId[4];   // YMSG session identifier as received; zero for YCHT
  char payload[2048 - 24];  // the payload and a NUL at payload[length]

  // The payload's end (where the NUL sits).
  char* end() { return payload + length; }
  const char* end() const { return payload + length; }
};
static_assert(sizeof(ChatPacket) == 2048, "the packet record is one 2048-byte block");
static_assert(sizeof(ChatPacket::payload) > kMaxPayloadLength, "room for the largest payload and its NUL");
