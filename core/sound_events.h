#pragma once
// Chat events that may play a sound. The sound subsystem installs the player;
// until then, and in tests without a recorder, events are dropped.
#include <functional>

enum SoundEvent : int {
  kSoundChatClosed = 3,  // "Logout of Chat": the chat logs out or its connection is closed
  kSoundChatBegin = 4,
  kSoundChatEnd = 5,
};

void RaiseSoundEvent(int event);
void SetSoundEventSink(std::function<void(int event)> sink);
