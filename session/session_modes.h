#pragma once
// The modes of the chat session that the commands switch: raw display (every
// event shown, every filter off), the rumor display (back-channel lines
// shown), quiet mode (do not disturb) and anonymous mode (outgoing text
// carries no client marker, no automatic replies). Quiet mode ends when a
// session starts receiving, anonymous mode when the chat ends. Any thread.
#include <atomic>

struct SessionModes {
  std::atomic<bool> raw{false};
  std::atomic<bool> rumor{false};
  std::atomic<bool> quiet{false};
  std::atomic<bool> anonymous{false};
};
