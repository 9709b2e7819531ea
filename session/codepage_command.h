#pragma once
// /codepage [n]: the code page typed and shown text is read in.
//   /codepage n: n must be a code page the system has installed; saved as
//     [Options] UseCodePage=1 and CodePage=n, in force at once.
//   /codepage: the system's ANSI code page, the same way.
//   /nocodepage: translation off ([Options] UseCodePage=0, CodePage=0); the
//     system's ANSI code page is used.
// A page the system lacks is refused with the installed and the supported
// pages listed by name; the line is kept.
#include <string>
#include <vector>

#include "platform/post.h"
#include "session/blend_set.h"
#include "session/command_table.h"

// The name of a code page from the program's own table, or "unknown".
const char* CodePageName(unsigned codePage);
// "[%d] %s, " for each page.
std::string CodePageList(const std::vector<unsigned>& pages);

void RegisterCodePageCommand(CommandTable& table, platform::Window window, UserBlend& blend);
