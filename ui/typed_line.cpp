#include "ui/typed_line.h"

bool IsCommandLine(std::string_view line) { return !line.empty() && line.front() == '/'; }

std::string CommandsNotAvailableLine(std::string_view line) {
  std::string_view command = line.substr(0, line.find_first_of(" \t"));
  return "*** Commands are not available yet; " + std::string(command.substr(0, 64)) + " was not sent";
}

bool HistoryTakes(std::string_view top, std::string_view line) { return !line.empty() && line != top; }

LineKind KindOf(const TypedLineButtons& buttons) {
  if (buttons.think) return LineKind::Think;
  if (buttons.emote) return LineKind::Emote;
  return LineKind::Speak;
}

ComposeContext ComposeContextFor(const TypedLineButtons& buttons, uint32_t style, uint32_t customColour,
                                 std::string_view prefaceName) {
  ComposeContext context;
  context.style = style;
  context.bold = buttons.bold;
  context.italic = buttons.italic;
  context.underline = buttons.underline;
  context.customColour = buttons.colour;
  context.customColourValue = customColour;
  context.colourIndex = buttons.colourIndex;
  context.rainbow = buttons.fade;
  context.prefaceName.assign(prefaceName);
  return context;
}

std::string TextWithName(std::string_view text, std::string_view name) {
  std::string result(text);
  if (!result.empty() && result.back() != ' ' && result.back() != '\t') result += ' ';
  result.append(name);
  return result;
}
