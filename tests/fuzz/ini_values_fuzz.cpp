// Escaped and hidden values. The escaped form of any bytes is one printable
// line that the file's reader leaves alone (no blank at either end, no quote
// in front) and unescapes to the same bytes; unescaping any text stays within
// its limit. Through the settings file, an escaped or hidden value comes back
// as written (cut to the reader's capacity), and any stored text read as an
// escaped, legacy or hidden value stays within the caller's buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ini_escape.h"
#include "core/settings.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

void CheckEscapedForm(const std::string& value, const std::string& escaped) {
  if (escaped.size() > 4 * value.size()) std::abort();
  for (char c : escaped)
    if (c < 32 || c > 126) std::abort();
  if (!escaped.empty()) {
    char first = escaped.front(), last = escaped.back();
    if (first == ' ' || first == '"' || first == '\'' || last == ' ') std::abort();
  }
  if (UnescapeIniValue(escaped, value.size()) != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, 600);
  const size_t hiddenSize = in.ConsumeIntegralInRange<size_t>(0, 80);
  const std::string value = in.ConsumeRandomLengthString(400);
  std::string stored = in.ConsumeRemainingBytesAsString();

  const std::string escaped = EscapeIniValue(value);
  CheckEscapedForm(value, escaped);
  if (UnescapeIniValue(stored, capacity).size() > capacity) std::abort();
  LooksEscaped(stored);

  IniFile ini(ScratchIniPath());
  const std::string cut = capacity ? value.substr(0, capacity - 1) : std::string();
  if (!ini.WriteEscaped("S", "escaped", value)) std::abort();
  if (ini.ReadEscaped("S", "escaped", "default", capacity) != cut) std::abort();
  if (!ini.WriteHidden("S", "hidden", value.data(), value.size())) std::abort();
  std::vector<char> back(value.size() + 1, '#');
  ini.ReadHidden("S", "hidden", back.data(), value.size());
  if (std::string(back.data(), value.size()) != value || back.back() != '#') std::abort();

  // Any text that a line can hold, read in every form.
  for (char& c : stored)
    if (c == '\r' || c == '\n') c = ' ';
  if (!ini.WriteString("S", "stored", stored)) std::abort();
  if (ini.ReadEscaped("S", "stored", "default", capacity).size() + 1 > std::max<size_t>(capacity, 1)) std::abort();
  if (ini.ReadLegacyEscaped("S", "stored", "default", capacity).size() + 1 > std::max<size_t>(capacity, 1))
    std::abort();
  std::vector<char> hidden(hiddenSize + 1, '#');
  ini.ReadHidden("S", "stored", hidden.data(), hiddenSize);
  if (hidden.back() != '#') std::abort();
  if (ini.ReadHiddenText("S", "stored", hiddenSize).size() > hiddenSize) std::abort();
  return 0;
}
