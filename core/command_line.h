#pragma once
// The main program's command line: [-updated] [-i settings.ini] [-r richedit.dll] [transcript]
#include <optional>
#include <string>
#include <string_view>

// Skips the program name (a quoted name up to its closing quote, or else up to
// the first blank) and the blanks after it.
std::string_view SkipProgramName(std::string_view commandLine);

// Skips blanks: space and the bytes 8 to 13.
std::string_view SkipBlanks(std::string_view text);

// True when `args` begins with "-updated"; `rest` then gets the text after the
// word and its blanks.
bool StartsWithUpdated(std::string_view args, std::string_view* rest = nullptr);

// An option ("-i", "-r") found as its text at the start of `args` or after a
// blank. Its value starts right after it (with `blanksBeforeValue`, after any
// spaces that follow it, as "-i C:\x.ini" is written): a double quote runs to
// the next double quote, anything else to the next space or the end, so
// "-r chat.cvt" gives -r an empty value. `after` is the text behind the value.
struct OptionValue {
  std::string value;
  std::string_view after;
};
std::optional<OptionValue> FindOption(std::string_view args, std::string_view option,
                                      bool blanksBeforeValue = false);
// The -i option: its value may follow blanks.
std::optional<OptionValue> FindIniOption(std::string_view args);
// The -r option (the display library), looked for after the -i value, which
// may be a path holding " -r".
std::optional<OptionValue> FindRichEditOption(std::string_view args);

// The transcript file named on the command line: the text after the -i value
// (all of `args` without -i), within it the text after the -r value, with
// leading blanks skipped. A name in double quotes (as the shell passes a file
// opened by its type) is taken without them. Empty when none.
std::string TranscriptArgument(std::string_view args);
