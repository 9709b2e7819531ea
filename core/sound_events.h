#pragma once
// Chat events that may play a sound. The program's graph is given a
// SoundReceiver, which plays them; while the graph lives it also takes the
// events that the protocol and the network layer raise here (RaiseSoundEvent).
#include <functional>

enum SoundEvent : int {
  kSoundChatClosed = 3,  // "Logout of Chat": the chat logs out or its connection is closed
  kSoundChatBegin = 4,
  kSoundChatEnd = 5,
};

// Where the program's sounds go: the numbered sound events and the warning
// beep. An implementation may be called from any thread.
class SoundReceiver {
 public:
  virtual ~SoundReceiver() = default;
  virtual void Play(int event) = 0;
  virtual void Beep() = 0;
};

void RaiseSoundEvent(int event);
void SetSoundEventSink(std::function<void(int event)> sink);
