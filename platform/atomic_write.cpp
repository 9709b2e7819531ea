/*
 * Builds the name of the temporary file written beside a target, and holds the test check that can
 * fail a write before the target is replaced.
 */
#include "platform/atomic_write.h"

#include <atomic>

#include "platform/files.h"
#include "platform/hook.h"

namespace platform {

namespace {
std::atomic<unsigned long> g_temporaryNumber{0};
Hook<bool(const std::string&)> g_replaceCheck;
}  // namespace

std::string TemporaryNameBeside(const std::string& path, unsigned long processId) {
  // The counter is shared by all paths and starts at 1, so process 42 writing a.ini twice gets
  // a.ini.42-1.tmp, then a.ini.42-2.tmp.
  return path + "." + std::to_string(processId) + "-" + std::to_string(++g_temporaryNumber) + ".tmp";
}

void SetFileReplaceCheck(std::function<bool(const std::string& path)> check) { g_replaceCheck.Set(std::move(check)); }

// With no check installed, every replacement is allowed.
bool ReplaceAllowed(const std::string& path) { return g_replaceCheck.Call(path).value_or(true); }

}  // namespace platform
