#pragma once
// Which of the two chat protocols is in force. There is no setting of its own:
// the chat port decides, and every builder and the reader ask afresh.
#include <cstddef>

enum class Protocol { Ycht, Ymsg };

// True when [Options] Port is above 8000 (YCHT); any other port means YMSG.
bool IsYchtMode();
Protocol CurrentProtocol();

inline constexpr size_t kYchtHeaderSize = 16;
inline constexpr size_t kYmsgHeaderSize = 20;
inline constexpr size_t HeaderSize(Protocol protocol) {
  return protocol == Protocol::Ycht ? kYchtHeaderSize : kYmsgHeaderSize;
}
