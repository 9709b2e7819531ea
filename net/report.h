#pragma once
// How network failures reach the user: "*** " lines in a chat window and short
// texts on the status line.
#include <string>

#include "platform/post.h"

// Reports a failed transfer on the window's connection or a worker's socket.
// When `fromReader` is clear and the window has no socket any more (the
// program itself closed the connection): if the close state (slot 7) is 1 it
// becomes 2 (in one step, so of calls failing together only one does this),
// the "closed" sound event is raised and "Chat connection closed." is written
// in the notice style; otherwise "*** Not connected." in the error
// style; nothing more. Otherwise, when a socket error is pending, writes
// "*** <action> failed while <detail> because <NetErrorText>".
void ReportFailure(platform::Window window, bool fromReader, const char* action, const char* detail);

// Writes "*** Could not <action>" and "*** <call>(<host>) failed because
// <NetErrorText>" into the window and shows "<action> failed" on the status
// line.
void ReportCouldNot(platform::Window window, const char* action, const char* call, const char* host);

// Writes one "*** " line (text without the line end) in the error style.
void WriteErrorLine(platform::Window window, const std::string& text);
