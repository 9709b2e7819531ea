/*
 * Registers /textfile. It reads a named file up to one byte past kPasteFileLimit, cuts it into
 * headed pieces, hands them to the TimedPaste and arms the window's paste timer. The 'no' form
 * disarms the timer and empties the paste. The handler captures the paste by reference, so the
 * paste must outlive the table.
 */
#include "session/textfile_command.h"

#include <string>

#include "core/app_record.h"
#include "core/text_format.h"
#include "platform/files.h"
#include "session/command_replies.h"

namespace {

// The first period: the first piece goes out at once.
constexpr unsigned kPasteFirstPeriodMs = 1;

std::string_view FileTitle(std::string_view path) {
  // Either separator counts, so "dir\a.txt" and "dir/a.txt" both give "a.txt". A name without one
  // is returned whole.
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool StartTextFile(const CommandCall& call, platform::Window window, TimedPaste& paste,
                   const ChatCommandWindow& commandWindow) {
  const std::string path = NamedFile(call.argument);
  if (path.empty()) return CommandUsage(window, call.word, "filename");
  // A paste under way is refused, not replaced.
  if (paste.Running()) {
    CommandReply(window, "*** A text is being sent already (use /notextfile to stop it)");
    return false;
  }
  // Reading one byte past the limit tells a file of exactly the limit from a longer one.
  const std::optional<std::string> content = platform::ReadFileHead(path, kPasteFileLimit + 1);
  if (!content) {
    CommandReply(window, FormatString("*** Cannot read '%s'", path.c_str()));
    return false;
  }
  if (content->size() > kPasteFileLimit) {
    CommandReply(window, FormatString("*** '%s' is too long to send: more than %u KB", path.c_str(),
                                      static_cast<unsigned>(kPasteFileLimit / 1024)));
    return false;
  }
  std::vector<std::string> pieces = PastePieces(FileTitle(path), *content);
  // An empty file, or one holding only line breaks, gives no pieces.
  if (pieces.empty()) {
    CommandReply(window, FormatString("*** '%s' holds no text", path.c_str()));
    return false;
  }
  const unsigned period = PastePeriodMs(App().options.Delay.load());
  CommandReply(window, FormatString("*** Sending '%s' in %u pieces, one every %u ms (use /notextfile to stop)",
                                    path.c_str(), static_cast<unsigned>(pieces.size()), period));
  paste.Start(std::move(pieces), call.line.buttons);
  commandWindow.setPasteTimer(kPasteFirstPeriodMs);
  return true;
}

}  // namespace

unsigned PastePeriodMs(int delayMs) {
  // A delay below the minimum is raised to it. For example, 300 gives 1000 ms and 1500 stays 1500.
  return delayMs < static_cast<int>(kPasteMinimumPeriodMs) ? kPasteMinimumPeriodMs : static_cast<unsigned>(delayMs);
}

void RegisterTextFileCommand(CommandTable& table, platform::Window window, TimedPaste& paste,
                             const ChatCommandWindow& commandWindow) {
  RequireCommandWindow(commandWindow);
  table.Register("textfile", [window, &paste, commandWindow](const CommandCall& call) {
    if (call.on) return StartTextFile(call, window, paste, commandWindow);
    if (call.argument) return RefuseArgument(window, call.word, *call.argument);
    // The timer stops first. The reply tests Running before Stop empties the queue, so it can tell
    // a stopped paste from none.
    commandWindow.setPasteTimer(0);
    CommandReply(window, paste.Running() ? "*** The text file is stopped." : "*** No text file is being sent.");
    paste.Stop();
    return true;
  });
}
