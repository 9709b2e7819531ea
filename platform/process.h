#pragma once
// Starting programs and opening documents through the shell.
#include <string>

namespace platform {

// Starts `program` with the argument text `args`. Returns false on failure.
bool StartProgram(const std::string& program, const std::string& args);
// As StartProgram, then waits until the new program is idle (waits for its
// first input wait on Windows), at most `timeoutMs`.
bool StartProgramAndWaitIdle(const std::string& program, const std::string& args, unsigned timeoutMs);
// Opens an address, a document or a program with the shell's "open" verb.
bool ShellOpen(const std::string& target, const std::string& args = "");

}  // namespace platform
