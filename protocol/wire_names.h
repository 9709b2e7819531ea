#pragma once
// The names of the wire: YCHT packet types, YMSG services and YMSG field keys.
// Each number is written once, in ycht_types.def, ymsg_services.def and
// ymsg_keys.def; everything else (dispatch tables, request builders, handlers,
// reports) names it, e.g. YmsgService::ChatText or YmsgKey::RoomName.
#include <cstdint>
#include <string_view>

namespace YchtType {
enum Value : uint16_t {
#define YCHT_TYPE(name, number) name = number,
#include "protocol/ycht_types.def"
#undef YCHT_TYPE
};
}  // namespace YchtType

namespace YmsgService {
enum Value : uint16_t {
#define YMSG_SERVICE(name, number) name = number,
#include "protocol/ymsg_services.def"
#undef YMSG_SERVICE
};
}  // namespace YmsgService

namespace YmsgKey {
enum Value : uint16_t {
#define YMSG_KEY(name, number, debugName) name = number,
#include "protocol/ymsg_keys.def"
#undef YMSG_KEY
};
// No key: a key text that is not a plain decimal number of a known width.
inline constexpr int kNone = -1;
}  // namespace YmsgKey

// The service's name, or "UNKNOWN".
const char* YmsgServiceName(unsigned service);
// The field key's debug name, or "UNKNOWN". The key is its decimal text as it
// arrived.
const char* YmsgKeyName(std::string_view key);
// The number of a key text: its value when the text is a decimal number
// without leading zeros (or "0") of at most five digits, else YmsgKey::kNone.
int YmsgKeyNumber(std::string_view key);
// The decimal text of a key, as it is written on the wire.
std::string_view YmsgKeyText(YmsgKey::Value key);
