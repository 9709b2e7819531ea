/*
 * Turns a cmd or fork line into a program and its arguments, then hands the start to a worker so
 * that the window's thread only queues the job. Start allocates a StartJob and passes it to
 * StartWorker. On the worker, StartOnWorker takes ownership of the job, starts the program and
 * reports a failure to the window's display. When no worker can be started, Start reports the
 * failure at once and frees the job itself.
 */
#include "session/program_start_commands.h"

#include <memory>

#include "core/chars.h"
#include "core/display.h"
#include "core/program.h"
#include "net/workers.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/command_replies.h"
#include "session/program_graph.h"

namespace {

struct StartJob {
  platform::Window window;
  ProgramLine line;
};

void StartOnWorker(void* argument) {
  // From here the worker owns the job: the unique_ptr frees it on every path out of the function.
  std::unique_ptr<StartJob> job(static_cast<StartJob*>(argument));
  if (!platform::StartProgram(job->line.program, job->line.args))
    ChatPrint(job->window, LineStyle::Error, "*** Could not start " + job->line.program + "\r\n");
}

bool Start(const CommandContext& c, ProgramLine line) {
  auto* job = new StartJob{c.graph.window, std::move(line)};
  if (StartWorker(StartOnWorker, job)) return true;
  c.SystemLine("*** Could not start " + job->line.program);
  // The worker never ran, so the job is still the caller's to free; the program name is read
  // before the delete.
  delete job;
  return false;
}

}  // namespace

ProgramLine SplitProgramLine(std::string_view text) {
  ProgramLine line;
  size_t end;
  if (!text.empty() && text.front() == '"') {
    const size_t close = text.find('"', 1);
    // Example: `"my tool" -v` gives program `my tool`, end just past the closing quote, the blank
    // skipped, args `-v`; an unclosed `"abc` gives program `abc` and empty args.
    line.program = std::string(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    end = close == std::string_view::npos ? text.size() : close + 1;
  } else {
    end = 0;
    while (end < text.size() && !IsBlank(static_cast<unsigned char>(text[end]))) ++end;
    line.program = std::string(text.substr(0, end));
  }
  while (end < text.size() && IsBlank(static_cast<unsigned char>(text[end]))) ++end;
  line.args = std::string(text.substr(end));
  return line;
}

void RegisterProgramStartCommands(CommandTable& table, const CommandContext& c) {
  table.Register("cmd", [&c](const CommandCall& call) {
    // A missing argument gives usage, and so does one that yields an empty program, such as blanks
    // only (end stays 0) or an empty pair of quotes.
    ProgramLine line = call.argument ? SplitProgramLine(*call.argument) : ProgramLine{};
    if (line.program.empty()) {
      c.SystemLine(UsageLine(call.word, "command args"));
      return false;
    }
    return Start(c, std::move(line));
  });
  table.Register("fork", [&c](const CommandCall&) {
    // fork starts this program's own file again, with the arguments ProgramArguments returns.
    return Start(c, ProgramLine{platform::ProgramFilePath(), ProgramArguments()});
  });
}
