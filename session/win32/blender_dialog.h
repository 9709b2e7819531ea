#pragma once
// The Blender: the colours of the rainbow, their mode, the colour depth, the
// named sets and a preview. It edits a copy of the user's blend and stores it
// (into the UserBlend and the settings) on "Apply" and when it closes.
#include <windows.h>

#include <string>

#include "session/blend_set.h"

class IniFile;

inline constexpr int kBlendListId = 1201;
inline constexpr int kBlendAddId = 1202;
inline constexpr int kBlendDeleteId = 1203;
inline constexpr int kBlendUpId = 1204;
inline constexpr int kBlendDownId = 1205;
inline constexpr int kBlendRedId = 1206;    // trackbars 0..255
inline constexpr int kBlendGreenId = 1207;
inline constexpr int kBlendBlueId = 1208;
inline constexpr int kBlendLighterId = 1209;
inline constexpr int kBlendDarkerId = 1210;
inline constexpr int kBlendModeFirstId = 1211;  // Blended, Alternating, Chunky, Funky
inline constexpr int kBlendDepthId = 1215;      // trackbar 0..8
inline constexpr int kBlendDepthTextId = 1216;
inline constexpr int kBlendNameId = 1217;
inline constexpr int kBlendChatNameId = 1218;
inline constexpr int kBlendAutoShowId = 1219;
inline constexpr int kBlendPreviewId = 1220;
inline constexpr int kBlendApplyId = 1221;

// Runs the Blender modally over `owner`. `chatName` is what "Name (Chat ID)"
// puts into the name box.
void ShowBlender(HWND owner, UserBlend& blend, const IniFile& ini, const std::string& chatName);
