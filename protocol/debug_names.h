#pragma once
// Names of YMSG services and field keys for reports and the debug window.
#include <string_view>

// The service's name, or "UNKNOWN".
const char* YmsgServiceName(unsigned service);
// The field key's name (the first row wins where a key is listed twice), or
// "UNKNOWN". The key is its decimal text as it arrived.
const char* YmsgKeyName(std::string_view key);
