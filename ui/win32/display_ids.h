#pragma once
// Identifiers of the chat displays' own windows and commands (5000-5099).
#define IDC_VIEWER_DISPLAY 1023
#define IDM_VIEWER_OPEN 5001
#define IDM_VIEWER_COPY 5002
#define IDM_VIEWER_CLEAR 5003
#define IDM_VIEWER_CLOSE 5004
#define IDC_SMILEY_FIRST 5010  // 16 smiley buttons: 5010 to 5025
#define IDC_SMILEY_KEEP 5030
