/*
 * Zeroes bytes by volatile writes; strings are zeroed before being emptied.
 */
#include "protocol/secure_clear.h"

void SecureClear(void* data, size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size--) *p++ = 0;
}

void SecureClear(std::string& text) {
  SecureClear(text.data(), text.size());
  text.clear();
}
