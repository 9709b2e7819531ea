#pragma once
// The address the program tells others about (%HOST%, %HTTP%, the client
// marker):
//   /host [n]: [Options] HostNum, which of the machine's own addresses is
//     told (no argument or -2 keeps it; /nohost takes the first), saved; the
//     addresses are read again and "Host %d is '%s' Http is '%s'" tells the
//     outcome.
//   /ipaddr address: a forced address (a name is looked up), kept in
//     [Options] IpAddr when it changed; /noipaddr clears it; /ipaddr alone
//     tells it. "*** Forced IpAddr is off" or "*** Forced IpAddr is %s:%u"
//     with the web server's port.
//   /resolve [name]: looks `name` up, "*** Resolve '%s' -> %s" with its
//     dotted addresses (", " between them) or "(hostnotfound)"; without a
//     name the same line for each item of [Options] ResolveIP, with the
//     address of the item's host ("*.example.com" looks up "example.com").
// Looking up names can take long: it runs on a worker, which writes the
// outcome to the window's display.
#include "platform/post.h"
#include "session/command_table.h"

void RegisterAddressCommands(CommandTable& table, platform::Window window);
