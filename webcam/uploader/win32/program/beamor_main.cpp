// Beamor: broadcasts the user's own webcam through the service's uploader control.
#include <windows.h>

#include "webcam/uploader/win32/uploader_dialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  return RunUploader(instance, commandLine);
}
