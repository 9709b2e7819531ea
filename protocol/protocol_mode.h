#pragma once
// The two chat protocols. There is no setting of its own: the chat port
// chooses, and a connection fixes the choice when it connects
// (ChatSession::FixProtocol); requests and the reader follow the connection.
enum class Protocol { Ycht, Ymsg };

// The protocol the chat port ([Options] Port) chooses: YCHT above 8000, YMSG
// for any other port.
Protocol ProtocolOfPort();
