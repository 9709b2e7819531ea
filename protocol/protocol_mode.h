#pragma once
// The two chat protocols. There is no setting of its own: the chat port
// chooses, and a connection fixes the choice when it connects
// (ChatSession::FixProtocol); requests and the reader follow the connection.
#include <string>
#include <vector>

enum class Protocol { Ycht, Ymsg };

// The protocol the chat port ([Options] Port) chooses: YCHT above 8000, YMSG
// for any other port.
Protocol ProtocolOfPort();

// The service's own chat servers of the protocol the port chooses: the
// connection falls back on them, and the fastest-host command measures them.
std::vector<std::string> BuiltInChatHosts();
