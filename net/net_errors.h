#pragma once
// The user's words for socket errors.
#include <string>

// The sentence for a Windows Sockets error number (0 included); an unknown
// number gives "an unexpected and unknown error occurred".
const char* NetErrorDescription(int code);
// "<sentence> [<code>]" for the calling thread's last socket error.
std::string NetErrorText();
// The same for a given code.
std::string NetErrorTextFor(int code);
