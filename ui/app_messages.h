#pragma once
// The application messages of the main window (WM_APP + n) and the rules for
// their payloads. Workers post them; a heap block carried by a message
// belongs to the receiver once posted, and stays with the sender (who frees
// it) when the post fails.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/post.h"
#include "session/private_text.h"

enum AppMessage : unsigned {
  kAppPrivateText = 1,      // P: private window or 0; heap block: sender, text, extra, each zero-ended, then a zero
  kAppUserListSelect = 3,   // P: list identifier, item data
  kAppUserListOpen = 4,     // P: list identifier, item
  kAppTrayIcon = 5,         // P: the notification-area icon's mouse message in the second parameter
  kAppActivity = 8,         // P: 1 receive / 0 send; 1 started / 0 idle
  kAppLoginSucceeded = 9,   // P: the chat login succeeded
  kAppScrollToEnd = 10,     // P or S: scroll the chat display to its end
  kAppSpeechState = 11,     // P: speech state
  kAppSpeechTimer = 12,     // P: 1 starts timer 10, 0 stops it
  kAppManualUpdate = 13,    // P: a manual update is required
  kAppRelayout = 15,        // S: kAppMarker, sender window
  kAppUserListNotify = 16,  // S: 1100, notification record
  kAppWebcamState = 17,     // P: kAppMarker; 0 broadcast ended, 1 started
  kAppInsertPicture = 18,   // S: target display window, picture handle
  kAppRoomQuestion = 20,    // P: the chat client has a room question to ask on this thread
  kAppManagerCount = 100,   // to the manager window: change of the open secondary windows
};

inline constexpr uint32_t kAppMarker = 0xDEADD00D;

// The platform's message number of an application message.
constexpr unsigned AppMessageNumber(AppMessage message) { return platform::kAppMessage + message; }

// ---- Private text (message 1): session/private_text.h --------------------------

static_assert(kPrivateTextMessage == AppMessageNumber(kAppPrivateText));

// True for the messages whose second parameter is a heap block.
bool CarriesHeapBlock(unsigned message);

// ---- Markers -------------------------------------------------------------------

// Message 15: a layout request carries the marker first.
bool IsRelayoutRequest(uintptr_t wParam);
// Message 17: the webcam presence flag to store (the parameter plus 1), or
// nothing when the marker is missing or the state is not 0 or 1.
std::optional<int> WebcamPresence(uintptr_t wParam, intptr_t lParam);

// ---- WM_COPYDATA ---------------------------------------------------------------

inline constexpr size_t kMaxExternalText = 4096;
// The text of a WM_COPYDATA for the external text interface: nothing unless
// `dataId` is the registered "WM_Corvelle" number; otherwise the bytes up to
// the first zero (all of them when there is none), at most kMaxExternalText.
std::optional<std::string> ExternalText(uintptr_t dataId, uintptr_t registeredId, const void* data, size_t size);

// ---- Zoom --------------------------------------------------------------------

// A wheel turn with Ctrl changes the zoom (over 64) by one step, kept within
// 2..4096.
int ZoomAfterWheel(int zoom, int wheelDelta);
