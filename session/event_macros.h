#pragma once
// The event macros: texts the program sends by itself when the user enters a
// room, leaves it for another, starts or stops following someone, ignores
// someone or logs off, each written by the user as the replacement
// "<EVENT!>"; and the caption under the user's webcam picture ("<webcam!>").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "session/macro_expander.h"

enum class MacroEvent { Enter, Leave, Follow, NoFollow, Ignore, Quit };

// "<enter!>", "<leave!>", "<follow!>", "<nofollow!>", "<ignore!>", "<quit!>".
std::string EventMacroName(MacroEvent event);

// Event macros expand within this capacity.
inline constexpr size_t kEventMacroCapacity = 512;

// The expanded text of the event's macro, or nothing when the list has no
// such entry, anonymous mode is on, or the expansion fails.
std::optional<std::string> EventMacroText(MacroEvent event, bool anonymous, const ReplacementList& list,
                                          MacroSources& sources);

// Expands the event's macro (EventMacroText) and hands the text to
// `interpret`, the command interpreter, which runs a command or sends any
// other text as room text without expanding it again. The line is a command
// only when the user's own macro text begins with "/": a "/" that a variable
// brought in (another user's name, say) never makes one. False when nothing
// was handed on.
using CommandInterpreter = std::function<void(const std::string& line, bool command)>;
bool SendEventMacro(MacroEvent event, bool anonymous, const ReplacementList& list, MacroSources& sources,
                    const CommandInterpreter& interpret);

// The caption under the webcam picture: "<webcam!>" expanded as a line of
// at most kWebcamCaptionCapacity characters. It is asked on the web server's
// threads, so the expansion asks the user nothing: "%ASK%" fails it (no
// caption) and "%HOST%" stays "(ipaddress is off)". Empty in anonymous mode,
// without the entry, or when the expansion fails.
inline constexpr size_t kWebcamCaptionCapacity = 4096;
std::string WebcamCaption(const ReplacementList& list, MacroSources& sources, bool anonymous);
