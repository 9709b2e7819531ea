#pragma once
// Keyboard states that the message loop records for other parts of the
// program: whether Scroll Lock is toggled on (the chat display pauses its
// scrolling while it is).

void SetScrollLockOn(bool on);
bool ScrollLockOn();
