// The INI engine of both builds: reads come from the remembered parse of the
// file's current bytes; every write edits a copy of the model under the one
// write lock and replaces the file atomically.
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/ini_cache.h"
#include "platform/ini_model.h"

namespace platform {

namespace {

// Every write of every thread, from reading the file to replacing it.
std::mutex g_writeLock;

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

bool OneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// What the file can hold as written: a section name without ']', a key
// without '=' that would not read as a header or comment, nothing with a line break.
bool StorableSection(std::string_view section) { return OneLine(section) && section.find(']') == section.npos; }
bool StorableKey(std::string_view key) {
  key = TrimBlanks(key);
  return OneLine(key) && key.find('=') == key.npos && (key.empty() || (key[0] != '[' && key[0] != ';'));
}

// The file as readers see it: one that cannot be read reads as empty.
std::shared_ptr<const IniSnapshot> Readable(const char* path) {
  std::shared_ptr<const IniSnapshot> file = LoadIniSnapshot(path);
  static const auto kEmpty = std::make_shared<const IniSnapshot>();
  return file ? file : kEmpty;
}

// Applies `edit` to a copy of the file's model under the write lock and writes
// the result; `edit` returns false when the file stays as it is. A file that
// is there but cannot be read is never replaced by what the edit alone holds.
template <typename Edit>
bool EditFile(const char* path, Edit edit) {
  std::lock_guard<std::mutex> lock(g_writeLock);
  std::shared_ptr<const IniSnapshot> current = LoadIniSnapshot(path);
  if (!current) return false;
  IniModel model = current->model;
  if (!edit(model)) return true;
  std::string text = model.Text();
  if (!WriteFileAtomic(path, text)) return false;
  RememberIniSnapshot(path, std::make_shared<const IniSnapshot>(IniSnapshot{std::move(text), std::move(model)}));
  return true;
}

}  // namespace

size_t IniRead(const char* section, const char* key, const char* def, char* out, size_t capacity,
               const char* path) {
  std::shared_ptr<const IniSnapshot> file = Readable(path);
  const IniModel& model = file->model;
  if (!section) return CopyList(model.SectionNames(), out, capacity);
  if (!key) return CopyList(model.Keys(section), out, capacity);
  if (auto value = model.Find(section, key)) return CopyValue(*value, out, capacity);
  std::string_view fallback = def ? def : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyValue(fallback, out, capacity);
}

bool IniWrite(const char* section, const char* key, const char* value, const char* path) {
  if (!section || !StorableSection(section) || (key && !StorableKey(key)) || (value && !OneLine(value)))
    return false;
  return EditFile(path, [&](IniModel& model) {
    if (!key) return model.RemoveSection(section);
    if (!value) return model.RemoveKey(section, key);
    model.Set(section, key, value);
    return true;
  });
}

bool IniWriteSection(const char* section, const std::vector<IniEntry>& entries, const char* path) {
  if (!section || !StorableSection(section)) return false;
  std::vector<std::pair<std::string_view, std::string_view>> lines;
  lines.reserve(entries.size());
  for (const IniEntry& entry : entries) {
    if (!StorableKey(entry.key) || !OneLine(entry.value)) return false;
    lines.emplace_back(entry.key, entry.value);
  }
  return EditFile(path, [&](IniModel& model) {
    model.ReplaceSection(section, lines);
    return true;
  });
}

size_t IniReadSection(const char* section, char* out, size_t capacity, const char* path) {
  return CopyList(Readable(path)->model.SectionLines(section), out, capacity);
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
  std::shared_ptr<const IniSnapshot> file = Readable(path);
  auto value = file->model.Find(section, key);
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
