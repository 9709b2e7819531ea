/*
 * Decodes the payloads of the main window's application messages and the external WM_COPYDATA
 * text, and turns a Ctrl wheel turn into a zoom value.
 */
#include "ui/app_messages.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"

bool CarriesHeapBlock(unsigned message) { return message == AppMessageNumber(kAppPrivateText); }

bool IsRelayoutRequest(uintptr_t wParam) { return static_cast<uint32_t>(wParam) == kAppMarker; }

std::optional<int> WebcamPresence(uintptr_t wParam, intptr_t lParam) {
  // Only the low 32 bits of wParam are compared with the marker; a state of 0 maps to 1 and 1 maps
  // to 2.
  if (static_cast<uint32_t>(wParam) != kAppMarker || (lParam != 0 && lParam != 1)) return std::nullopt;
  return static_cast<int>(lParam) + 1;
}

std::optional<std::string> ExternalText(uintptr_t dataId, uintptr_t registeredId, const void* data, size_t size) {
  if (registeredId == 0 || dataId != registeredId) return std::nullopt;
  // A matching id with no bytes gives an empty text rather than nothing.
  if (!data || size == 0) return std::string();
  const char* bytes = static_cast<const char*>(data);
  size_t length = std::min(size, kMaxExternalText);
  const void* zero = std::memchr(bytes, 0, length);
  if (zero) length = static_cast<size_t>(static_cast<const char*>(zero) - bytes);
  return std::string(bytes, length);
}

int ZoomAfterWheel(int zoom, int wheelDelta) {
  // Only the wheel's direction counts: a delta of 360 still moves one step, and 4096 plus one
  // stays 4096.
  int step = wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0;
  return std::clamp(zoom + step, kZoomMin, kZoomMax);
}
