#pragma once
// The splash: three small round windows over the desktop while start-up
// proceeds; they shrink away once the main window is up (or after a while).

// Starts the splash worker unless [Options] `Splash` is 0.
void StartSplash();
// Tells the splash that the main window is up.
void DismissSplash();
// Waits (briefly) until the splash worker has ended.
void WaitForSplash();
