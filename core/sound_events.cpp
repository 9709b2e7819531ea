/*
 * Hands each raised sound event to the sink last set, through one hook.
 */
#include "core/sound_events.h"

#include "platform/hook.h"

namespace {
Hook<void(int)> g_sound;
}

void SetSoundEventSink(std::function<void(int)> sink) { g_sound.Set(std::move(sink)); }

void RaiseSoundEvent(int event) { g_sound.Fire(event); }
