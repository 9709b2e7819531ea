// Numbers from text: the stored-integer reader, the decimal reader, window
// placements and calendar dates. Any text is read without going past its end;
// what the program writes reads back as the same number; a parsed placement
// prints back to itself and is always made showable; any calendar fields give
// a time without overflow.
#include <fuzzer/FuzzedDataProvider.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/numbers.h"
#include "core/placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const uint32_t number = in.ConsumeIntegral<uint32_t>();
  const std::string blanks = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 4));
  CalendarFields fields;
  fields.seconds = in.ConsumeIntegral<int>();
  fields.minutes = in.ConsumeIntegral<int>();
  fields.hours = in.ConsumeIntegral<int>();
  fields.day = in.ConsumeIntegral<int>();
  fields.month = in.ConsumeIntegral<int>();
  fields.year = in.ConsumeIntegral<int>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  ParseHex(text.c_str());
  ParseInt(text.c_str());
  CalendarToUnix(fields);

  // What the settings store writes ("0x%lX") and decimal text read back.
  std::string lead;
  for (char c : blanks) lead += " \t\r\n"[static_cast<unsigned char>(c) % 4];
  char written[48];
  std::snprintf(written, sizeof written, "%s0x%" PRIX32 "junk", lead.c_str(), number);
  if (ParseHex(written) != number) std::abort();
  std::snprintf(written, sizeof written, "%s%" PRIx32, lead.c_str(), number);
  if (ParseHex(written) != number) std::abort();
  std::snprintf(written, sizeof written, "%s%" PRId32 ";", lead.c_str(), static_cast<int32_t>(number));
  if (ParseInt(written) != static_cast<int32_t>(number)) std::abort();

  if (auto placement = ParsePlacement(text)) {
    auto again = ParsePlacement(FormatPlacement(*placement));
    if (!again || FormatPlacement(*again) != FormatPlacement(*placement)) std::abort();
    Placement shown = KeepShowable(*placement);
    if (shown.show < 1 || shown.show > 3 || shown.width < 64 || shown.height < 64) std::abort();
    Placement kept = ClampToWorkArea(shown, ScreenRect{0, 0, 1024, 768});
    if (kept.left < 0 || kept.left > 1024 || kept.top < 0 || kept.top > 768) std::abort();
  }
  return 0;
}
