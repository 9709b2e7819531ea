/*
 * Appends bytes to a fixed buffer, silently cutting anything past kCapacity.
 */
#include "protocol/packet_builder.h"

#include <cstring>

void PacketBuilder::Put(std::string_view bytes) {
  size_t n = bytes.size() < kCapacity - size_ ? bytes.size() : kCapacity - size_;
  std::memcpy(buffer_ + size_, bytes.data(), n);
  size_ += n;
}

void PacketBuilder::PutByte(uint8_t byte) {
  if (size_ < kCapacity) buffer_[size_++] = byte;
}
