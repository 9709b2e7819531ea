#pragma once
// What the webcam programs say about themselves.
#include <string>
#include <string_view>

#include "webcam/common/build_number.h"

// The web page of the chat service named in the missing-components box.
inline constexpr char kChatServicePage[] = "http://chat.yahoo.com/";

// The About box text: the program's name, build number and build date.
std::string AboutText(std::string_view program, std::string_view buildDate);

// The entries the webcam programs add to their system menu (command numbers
// of the system menu keep their low four bits clear).
inline constexpr unsigned kMenuStayOnTop = 0x0010;
inline constexpr unsigned kMenuAbout = 0x0020;
