/*
 * Keeps the switch in an atomic, readable from any thread.
 */
#include "core/verbose_status.h"

#include <atomic>

namespace {
std::atomic<bool> g_verboseStatus{false};
}

bool VerboseStatus() { return g_verboseStatus.load(); }
void SetVerboseStatus(bool on) { g_verboseStatus.store(on); }
