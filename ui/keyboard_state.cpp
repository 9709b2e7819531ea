/*
 * The Scroll Lock state is kept in one atomic, so the message loop can set it and any thread can
 * read it.
 */
#include "ui/keyboard_state.h"

#include <atomic>

namespace {
std::atomic<bool> g_scrollLock{false};
}

void SetScrollLockOn(bool on) { g_scrollLock = on; }
bool ScrollLockOn() { return g_scrollLock.load(); }
