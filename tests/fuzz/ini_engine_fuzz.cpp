// The INI engine over any file. Reading a value, the key or section
// names, or a whole section into a buffer of any capacity stays inside the
// buffer, terminates it and returns a length the buffer holds (a cut list ends
// in two zeros); what the engine reads is what its text model finds; the model
// writes out a text that parses back to the same text; and a key set in the
// model is found again, also after a write-out; a text the file cannot hold is
// refused, leaving the file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/ini_model.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

void CheckValue(const GuardedBuffer& out, size_t n) {
  out.CheckGuard();
  if (out.capacity() == 0) {
    if (n != 0) std::abort();
    return;
  }
  if (n > out.capacity() - 1 || out[n] != 0) std::abort();
}

// A list ends in two zeros: the last name's and the final one, or, when it
// was cut, the two after the cut name.
void CheckList(const GuardedBuffer& out, size_t n) {
  CheckValue(out, n);
  if (n > 0 && out[n - 1] != 0 && !(n + 1 < out.capacity() && out[n + 1] == 0)) std::abort();
}

// A name or value that the file format can hold as it stands: one line, no
// blanks at its ends, no quotes around it, no '=' in a key and no ']' in a
// section name, and no start that would make the line a comment or a header.
std::string Storable(std::string text, const char* forbidden) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '"' && c != '\'' && c != '\0' && !std::strchr(forbidden, c)) out += c;
  return std::string(platform::TrimBlanks(out));
}

// A text that would break the file if written: a line break anywhere, ']' in
// the section name, '=' in the key or a key that would read as a header or comment.
bool Breaks(const std::string& section, const std::string& key, const std::string& value) {
  const std::string_view k = platform::TrimBlanks(key);
  return (section + key + value).find_first_of("\r\n") != std::string::npos || section.find(']') != std::string::npos ||
         k.find('=') != std::string_view::npos || (!k.empty() && (k[0] == '[' || k[0] == ';'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, 300);
  const std::string section = in.ConsumeRandomLengthString(24);
  const std::string key = in.ConsumeRandomLengthString(24);
  const std::string value = in.ConsumeRandomLengthString(64);
  const std::string file = in.ConsumeRemainingBytesAsString();
  const char* path = ScratchIniPath().c_str();
  if (!platform::WriteFileAtomic(path, file)) std::abort();

  GuardedBuffer out(capacity);
  CheckValue(out, platform::IniRead(section.c_str(), key.c_str(), "default", out.data(), capacity, path));
  GuardedBuffer keys(capacity);
  CheckList(keys, platform::IniRead(section.c_str(), nullptr, "", keys.data(), capacity, path));
  GuardedBuffer sections(capacity);
  CheckList(sections, platform::IniRead(nullptr, nullptr, "", sections.data(), capacity, path));
  GuardedBuffer lines(capacity);
  CheckList(lines, platform::IniReadSection(section.c_str(), lines.data(), capacity, path));

  // The engine reads what the model finds (with room for the whole value).
  platform::IniModel model(file);
  auto found = model.Find(section.c_str(), key.c_str());
  GuardedBuffer whole(file.size() + 16);
  size_t n = platform::IniRead(section.c_str(), key.c_str(), "", whole.data(), whole.capacity(), path);
  if (std::string(whole.data(), n) != (found ? std::string(*found) : std::string())) std::abort();

  // Writing out is stable: the written text parses back to itself.
  const std::string text = model.Text();
  if (platform::IniModel(text).Text() != text) std::abort();

  // A storable key set in the model is found, also after a write-out.
  const std::string s = Storable(section, "]"), k = Storable(key, "=;["), v = Storable(value, "");
  if (!s.empty() && s[0] != '[' && !k.empty()) {
    model.Set(s, k, v);
    auto got = model.Find(s, k);
    if (!got || *got != v) std::abort();
    const platform::IniModel reread(model.Text());
    auto again = reread.Find(s, k);
    if (!again || *again != v) std::abort();
  }
  // Such a text is refused and the file stays as it was.
  const std::string cs(section.c_str()), ck(key.c_str()), cv(value.c_str());
  if (Breaks(cs, ck, cv)) {
    if (platform::IniWrite(cs.c_str(), ck.c_str(), cv.c_str(), path)) std::abort();
    if (platform::IniWriteSection(cs.c_str(), {{ck, cv}}, path)) std::abort();
    if (platform::ReadWholeFile(path) != file) std::abort();
  }
  return 0;
}
