#pragma once
// /fasthost: measures how quickly the chat servers answer, with the server
// probe, one server after the other on a worker: the configured server
// ([Options] Serv) and the service's own chat servers of the protocol the
// port chooses, all on [Options] Port. Each is reported ("*** %s:%d answered
// in %u ms" or "*** %s:%d did not answer", a probe waits 20 s at most for
// its answer); the fastest becomes the server of the next connection and is
// saved at once ("*** Fastest host: %s:%d (%u ms), used from the next
// connection"). Refused while a proxy is on (the probe goes direct) and while
// a run is going.
#include <atomic>
#include <memory>

#include "platform/post.h"
#include "session/command_table.h"

inline constexpr char kFastHostProxyRefusal[] = "*** Sorry, cant use fasthost when proxys are enabled.";
inline constexpr char kFastHostBusy[] = "*** Still busy, wait 20 seconds";

// Registers /fasthost for `window`, whose display takes the report.
void RegisterFastHostCommand(CommandTable& table, platform::Window window);
