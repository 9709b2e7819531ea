#pragma once
// The webcam programs' build, also their file version, which the chat
// program's update check reads as their release number. Plain definitions:
// the programs' resource scripts include this file too.
#define WEBCAM_BUILD 104
#define WEBCAM_BUILD_TEXT "104"
