#pragma once
// A private message handed to the main window (application message 1): the
// sender, the text and an extra text in a heap block that the message carries.
// The block belongs to the receiver once posted and stays with the sender
// (who frees it) when the post fails.
#include <optional>
#include <string>
#include <string_view>

#include "platform/post.h"

// Application message 1 (WM_APP + 1): the first parameter is the private
// window or 0, the second the block (sender, text, extra, each zero-ended,
// then a zero).
inline constexpr unsigned kPrivateTextMessage = platform::kAppMessage + 1;

struct PrivateText {
  std::string sender;
  std::string text;
  std::string extra;
};

// Posts message 1 with a heap block holding the three texts. False when the
// block could not be allocated or the post failed (the block is freed then).
// The block is registered before it is posted, so that the receiver can tell
// it from a made-up pointer that another process posted.
bool PostPrivateText(platform::Window mainWindow, platform::Window privateWindow, std::string_view sender,
                     std::string_view text, std::string_view extra);
// The receiver's side of message 1: when `block` is a block that
// PostPrivateText registered and nobody took yet, its three texts, and the
// block is freed; any other pointer gives nothing and is left alone.
std::optional<PrivateText> TakePrivateTextBlock(void* block);
// Frees a block carried by an application message when it is one the program
// registered and nobody took yet (receivers call it for messages drained from
// a window that is going away); any other pointer is left alone. Thread-safe.
void FreeMessageBlock(void* block);
