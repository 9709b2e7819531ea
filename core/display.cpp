/*
 * Keeps the window-to-display registry behind one mutex, along with small helpers for formats and
 * lines. Displays are held by shared_ptr, so FindDisplay gives each writer its own reference for
 * the length of one write.
 */
#include "core/display.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

std::mutex g_displaysLock;
std::map<platform::Window, std::shared_ptr<Display>> g_displays;

}  // namespace

void CharFormat::SetFace(std::string_view name) {
  // Cuts the name to 31 bytes so the terminating zero always fits.
  size_t n = std::min(name.size(), sizeof face - 1);
  name.copy(face, n);
  face[n] = 0;
}

void DisplayLine::AddText(const CharFormat& format, std::string_view text) {
  // Empty text adds no run, while a picture always adds one.
  if (!text.empty()) runs.push_back(DisplayRun{format, std::string(text), -1});
}

void DisplayLine::AddPicture(const CharFormat& format, int picture) { runs.push_back(DisplayRun{format, {}, picture}); }

std::string DisplayLine::Text() const {
  std::string text;
  for (const DisplayRun& run : runs) text += run.text;
  return text;
}

void RegisterDisplay(platform::Window window, std::shared_ptr<Display> display) {
  // Declared before the lock guard, so it is destroyed after the guard unlocks, and a display's
  // destructor never runs under the registry lock.
  std::shared_ptr<Display> old;  // released outside the lock
  std::lock_guard<std::mutex> lock(g_displaysLock);
  auto it = g_displays.find(window);
  if (it != g_displays.end()) {
    old = std::move(it->second);
    g_displays.erase(it);
  }
  if (display) g_displays.emplace(window, std::move(display));
}

void AttachDisplay(platform::Window window, Display* display) {
  // The empty deleter means the registry never deletes an attached display; its caller owns it.
  RegisterDisplay(window, display ? std::shared_ptr<Display>(display, [](Display*) {}) : nullptr);
}

std::shared_ptr<Display> FindDisplay(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_displaysLock);
  auto it = g_displays.find(window);
  return it == g_displays.end() ? nullptr : it->second;
}

void ForgetDisplay(const Display* display) {
  std::vector<std::shared_ptr<Display>> released;  // destroyed outside the lock
  std::lock_guard<std::mutex> lock(g_displaysLock);
  for (auto it = g_displays.begin(); it != g_displays.end();) {
    if (it->second.get() == display) {
      released.push_back(std::move(it->second));
      it = g_displays.erase(it);
    } else {
      ++it;
    }
  }
}

// The batch keeps its own reference, so EndBatch reaches the same display even if the window is
// forgotten in the meantime.
DisplayBatch::DisplayBatch(platform::Window window) : display_(FindDisplay(window)) {
  if (display_) display_->BeginBatch();
}

DisplayBatch::~DisplayBatch() {
  if (display_) display_->EndBatch();
}
