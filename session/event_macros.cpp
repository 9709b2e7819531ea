#include "session/event_macros.h"

namespace {

std::optional<std::string> ExpandNamed(const std::string& name, const ReplacementList& list, MacroSources& sources) {
  if (!list.Find(name)) return std::nullopt;
  std::string text = name;
  if (!ExpandMacros(text, kEventMacroCapacity, true, list, sources)) return std::nullopt;
  return text;
}

}  // namespace

std::string EventMacroName(MacroEvent event) {
  static constexpr const char* kNames[] = {"enter", "leave", "follow", "nofollow", "ignore", "quit"};
  return std::string("<") + kNames[static_cast<int>(event)] + "!>";
}

std::optional<std::string> EventMacroText(MacroEvent event, bool anonymous, const ReplacementList& list,
                                          MacroSources& sources) {
  if (anonymous) return std::nullopt;
  return ExpandNamed(EventMacroName(event), list, sources);
}

bool SendEventMacro(MacroEvent event, bool anonymous, const ReplacementList& list, MacroSources& sources,
                    const CommandInterpreter& interpret) {
  auto text = EventMacroText(event, anonymous, list, sources);
  if (!text || text->empty()) return false;
  interpret(*text);
  return true;
}

std::optional<std::string> WebcamCaption(const ReplacementList& list, MacroSources& sources) {
  return ExpandNamed("<webcam!>", list, sources);
}
