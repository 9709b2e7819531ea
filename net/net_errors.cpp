/*
 * Maps a socket error code to a fixed English description by a linear search of a static table,
 * with a fallback text for codes not listed. NetErrorTextFor adds the code in brackets, and
 * NetErrorText does so for the thread's last socket error.
 */
#include "net/net_errors.h"

#include "core/text_format.h"
#include "platform/sockets.h"

const char* NetErrorDescription(int code) {
  struct Row {
    int code;
    const char* text;
  };
  // The texts are string literals, so the returned pointers stay valid for the whole program.
  static const Row kRows[] = {
      {0, "**it happens. despite the fact that there was no error."},
      {10004, "the call was cancelled"},
      {10013, "I can not send to that broadcast address"},
      {10022, "the socket is not bound to an address"},
      {10024, "too many network applications are running"},
      {10036, "a blocking call is in progress"},
      {10038, "the network socket was invalid"},
      {10047, "you do not appear to have TCP/IP networking installed on this system"},
      {10048, "the specified address is already in use.  Try again later"},
      {10049, "I can not call that address from here."},
      {10050, "the network subsystem has failed"},
      {10051, "the network is unreachable.  Try again later"},
      {10052, "the connection must be reset"},
      {10053, "the connection was abandoned"},
      {10054, "the connection was reset by the remote side"},
      {10055, "there is not enough buffer space, try running fewer network programs"},
      {10056, "the socket is already connected"},
      {10057, "the socket is not connected"},
      {10058, "the socket has been shut down"},
      {10060, "the connection attempt took too long and timed out"},
      {10061, "the connection attempt was refused."},
      {10065, "the host is unreachable, there is no route to the host, it is probably offline"},
      {10068, "the system property table is full"},
      {10093, "the local socket system is not initialized"},
      {11001,
       "the host does not exist, the name server could not be contacted, and/or you are not connected to the "
       "network."},
      {11002, "I can not find a host with that name"},
      {11003, "of unrecoverable errors"},
      {11004, "the host data was not available"},
  };
  for (const Row& row : kRows)
    if (row.code == code) return row.text;
  // Returned for any code not in the table, such as 12345.
  return "an unexpected and unknown error occurred";
}

// For example, 10061 gives "the connection attempt was refused. [10061]".
std::string NetErrorTextFor(int code) { return FormatString("%s [%d]", NetErrorDescription(code), code); }

// Reads the error at call time, so it must run before another socket call on this thread changes
// it.
std::string NetErrorText() { return NetErrorTextFor(platform::LastSocketError()); }
