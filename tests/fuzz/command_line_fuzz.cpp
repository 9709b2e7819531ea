// The main program's command line, as any other program or the shell may pass
// it. The argument text, an option's remainder and the transcript name are
// pieces of the line (never read past it), and so is an option's value.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/command_line.h"

namespace {

bool IsTail(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() == whole.data() + whole.size();
}

void CheckOption(std::string_view args, const std::optional<OptionValue>& option) {
  if (!option) return;
  if (!IsTail(option->after, args) || option->value.size() > args.size()) std::abort();
  if (args.find(option->value) == std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  std::string_view args = SkipProgramName(line);
  if (!IsTail(args, line) || !IsTail(SkipBlanks(args), args)) std::abort();
  std::string_view rest;
  if (StartsWithUpdated(args, &rest) && !IsTail(rest, args)) std::abort();
  CheckOption(args, FindIniOption(args));
  CheckOption(args, FindOption(args, "-r"));
  CheckOption(args, FindOption(args, "-i", true));
  std::string transcript = TranscriptArgument(args);
  if (args.find(transcript) == std::string_view::npos) std::abort();
  return 0;
}
