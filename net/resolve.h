#pragma once
// Finding the address of a host.
#include <cstdint>

#include "platform/post.h"

// When `action` is given, first reports the progress FindingHost <host>. A
// numeric host (ParseDottedAddress) is taken as it is; otherwise the
// platform's name lookup is asked. On failure, when `action` is given and
// `reportFailure` is set, reports CouldNot (call "gethostbyname"), or
// NotInternetHost for an answer of another address family, and the progress
// Failed <action>; otherwise it stays silent. On success stores
// the IPv4 address (network order) in `address` and returns it; on failure
// returns 0.
uint32_t ResolveHost(platform::Window window, uint32_t& address, const char* host, const char* action,
                     bool reportFailure = true);
