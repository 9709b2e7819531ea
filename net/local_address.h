#pragma once
// The local address the program tells others about (the %HOST% and %HTTP%
// macros, the HTTP server's address, the client marker).
#include <cstdint>
#include <string>
#include <vector>

struct LocalAddressInfo {
  std::string text = "?.?.?.?";        // dotted
  uint32_t value = 0;                  // network order (the first octet in the lowest byte)
  std::string advertised = "?.?.?.?";  // text, then ":<port>" unless the HTTP server's port is 80
};

// Takes [Options] IpAddr when it is non-zero; otherwise looks up the machine's
// own name and takes the address with index [Options] HostNum (below 0 counts
// as 9, above 9 as 0; past the end of the list the first address). When the
// name or the lookup fails the text is "?.?.?.?" and the value 0. The chat
// thread calls it when it starts; the "host" command when the index changes.
void UpdateLocalAddress();
LocalAddressInfo LocalAddress();
// The address of `addresses` (the own name's, in the order the lookup gave)
// that index `hostNum` chooses by the rules above; 0 for an empty list.
uint32_t ChooseOwnAddress(const std::vector<uint32_t>& addresses, int hostNum);

// The HTTP server's port (its [Http] Port setting, 8001 until the server
// states it).
void SetHttpServerPort(uint32_t port);
uint32_t HttpServerPort();
