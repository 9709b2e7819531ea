/*
 * Turns the numbers in the .def tables into names and wire texts. Each table expands once into an
 * array that is searched in order, and a key text is parsed by YmsgKeyNumber before its name is
 * looked up.
 */
#include "protocol/wire_names.h"

#include <charconv>

namespace {
struct ServiceRow {
  unsigned number;
  const char* name;
};
constexpr ServiceRow kServices[] = {
#define YMSG_SERVICE(name, number) {number, #name},
#include "protocol/ymsg_services.def"
#undef YMSG_SERVICE
};

struct KeyRow {
  int number;
  const char* name;  // nullptr: no debug name
  const char* text;  // the decimal text on the wire
};
#define CRV_TEXT(x) #x
constexpr KeyRow kKeys[] = {
#define YMSG_KEY(name, number, debugName) {number, debugName, CRV_TEXT(number)},
#include "protocol/ymsg_keys.def"
#undef YMSG_KEY
};
#undef CRV_TEXT
}  // namespace

const char* YmsgServiceName(unsigned service) {
  for (const ServiceRow& row : kServices)
    if (row.number == service) return row.name;
  return "UNKNOWN";
}

int YmsgKeyNumber(std::string_view key) {
  // Rejected before parsing: for example, "007" and "123456" give kNone while "0" passes. Five
  // digits keep every value inside int.
  if (key.empty() || key.size() > 5 || (key.size() > 1 && key[0] == '0')) return YmsgKey::kNone;
  int number = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  if (error != std::errc() || end != key.data() + key.size()) return YmsgKey::kNone;
  return number;
}

const char* YmsgKeyName(std::string_view key) {
  const int number = YmsgKeyNumber(key);
  for (const KeyRow& row : kKeys)
    if (row.number == number && row.name) return row.name;
  return "UNKNOWN";
}

std::string_view YmsgKeyText(YmsgKey::Value key) {
  for (const KeyRow& row : kKeys)
    if (row.number == key) return row.text;
  return {};
}
