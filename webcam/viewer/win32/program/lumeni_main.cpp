// Lumeni: shows another chat user's webcam in the service's viewer control.
#include <windows.h>

#include "webcam/viewer/win32/viewer_dialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) { return RunViewer(instance, commandLine); }
