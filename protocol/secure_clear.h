#pragma once
// Clearing buffers that held secrets, in a way the compiler keeps.
#include <cstddef>
#include <string>

void SecureClear(void* data, size_t size);
// Clears the string's bytes, then empties it.
void SecureClear(std::string& text);
