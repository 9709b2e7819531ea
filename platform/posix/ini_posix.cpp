// The native INI engine: every call reads the file afresh; every write edits the
// model and replaces the file atomically.
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/ini_model.h"

namespace platform {

namespace {

IniModel Load(const char* path) {
  auto text = ReadWholeFile(path);
  return IniModel(text ? *text : std::string());
}

size_t CopyValue(std::string_view value, char* out, size_t capacity) {
  if (capacity == 0) return 0;
  size_t n = value.size() < capacity ? value.size() : capacity - 1;
  std::memcpy(out, value.data(), n);
  out[n] = 0;
  return n;
}

// Names each followed by a zero, then one more zero. As the Windows functions
// do, a name is taken whole only when a byte stays free after the list's final
// zero; otherwise the list is cut there: the name is shortened to end at
// capacity - 2, two zeros follow and the result is capacity - 2.
size_t CopyList(const std::vector<std::string>& items, char* out, size_t capacity) {
  if (capacity == 0) return 0;
  if (capacity == 1) {
    out[0] = 0;
    return 0;
  }
  const size_t last = capacity - 2;  // where a cut list puts its first closing zero
  size_t pos = 0;                    // never beyond `last`: every name taken left a byte free
  for (const auto& item : items) {
    if (pos + item.size() + 1 >= capacity - 1) {
      std::memcpy(out + pos, item.data(), last - pos);
      out[last] = 0;
      out[capacity - 1] = 0;
      return last;
    }
    std::memcpy(out + pos, item.data(), item.size());
    pos += item.size();
    out[pos++] = 0;
  }
  out[pos] = 0;
  return pos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

size_t IniRead(const char* section, const char* key, const char* def, char* out, size_t capacity,
               const char* path) {
  IniModel model = Load(path);
  if (!section) return CopyList(model.SectionNames(), out, capacity);
  if (!key) return CopyList(model.Keys(section), out, capacity);
  if (auto value = model.Find(section, key)) return CopyValue(*value, out, capacity);
  std::string_view fallback = def ? def : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyValue(fallback, out, capacity);
}

bool IniWrite(const char* section, const char* key, const char* value, const char* path) {
  if (!section) return false;
  IniModel model = Load(path);
  if (!key) {
    if (!model.RemoveSection(section)) return true;
  } else if (!value) {
    if (!model.RemoveKey(section, key)) return true;
  } else {
    model.Set(section, key, value);
  }
  return WriteFileAtomic(path, model.Text());
}

size_t IniReadSection(const char* section, char* out, size_t capacity, const char* path) {
  return CopyList(Load(path).SectionLines(section), out, capacity);
}

bool IniWriteStruct(const char* section, const char* key, const void* data, size_t size, const char* path) {
  static const char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string text;
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
    sum += bytes[i];
  }
  text += kDigits[(sum >> 4) & 15];
  text += kDigits[sum & 15];
  return IniWrite(section, key, text.c_str(), path);
}

bool IniReadStruct(const char* section, const char* key, void* data, size_t size, const char* path) {
  IniModel model = Load(path);
  auto value = model.Find(section, key);
  if (!value || value->size() != 2 * size + 2) return false;
  std::vector<unsigned char> bytes(size + 1);
  unsigned sum = 0;
  for (size_t i = 0; i <= size; ++i) {
    int hi = HexValue((*value)[2 * i]), lo = HexValue((*value)[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<unsigned char>(hi << 4 | lo);
    if (i < size) sum += bytes[i];
  }
  if ((sum & 0xFF) != bytes[size]) return false;
  std::memcpy(data, bytes.data(), size);
  return true;
}

}  // namespace platform
