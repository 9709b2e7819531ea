/*
 * Routes each line by its source's rule. Some sources are shown first, interpreted ones try the
 * command table on "/" and the emote shortcut on ":", and the rest is composed with the tool bar's
 * state and sent. Send builds a ComposeContext, composes the line and hands it to SendLine.
 * Settings are read once per line.
 */
#include "session/typed_line_router.h"

#include <utility>

namespace {

// How each source's lines travel.
struct SourceRule {
  LineSource source;
  bool shownFirst;   // shown as it came before it is routed
  bool interpreted;  // commands and emotes apply
  bool remembered;   // goes into the input history
};
// PlayFile and Automatic lines are never interpreted or remembered. EventMacro lines are
// interpreted but kept out of the history.
constexpr SourceRule kSourceRules[] = {
    {LineSource::Typed, false, true, true},      {LineSource::CopyData, true, true, true},
    {LineSource::Button, false, true, true},     {LineSource::PlayFile, false, false, false},
    {LineSource::Extension, false, true, true},  {LineSource::EventMacro, false, true, false},
    {LineSource::Automatic, false, false, false},
};

const SourceRule& RuleOf(LineSource source) {
  for (const SourceRule& rule : kSourceRules)
    if (rule.source == source) return rule;
  // An unlisted source is handled like a typed line.
  return kSourceRules[0];
}

ComposeContext ContextFor(const TypedLineButtons& buttons, const LineSettings& settings,
                          std::string_view selectedUser) {
  ComposeContext context;
  context.style = settings.style;
  context.bold = buttons.bold;
  context.italic = buttons.italic;
  context.underline = buttons.underline;
  context.customColour = buttons.colour;
  context.customColourValue = settings.customColour;
  context.colourIndex = buttons.colourIndex;
  context.rainbow = buttons.fade;
  context.anonymous = settings.anonymous;
  // The preface name is the selected user only with Preface on. Otherwise it stays empty.
  if (settings.preface) context.prefaceName.assign(selectedUser);
  return context;
}

}  // namespace

TypedLineRouter::TypedLineRouter(TypedLineCollaborators parts) : parts_(std::move(parts)) {}

LineOutcome TypedLineRouter::Route(const RoutedLine& line) {
  // Checked first because the tests below read the line's first character.
  if (line.text.empty()) return LineOutcome::Kept;
  const SourceRule& rule = RuleOf(line.source);
  if (rule.shownFirst) parts_.feedback.ShowGivenLine(line.text);
  const LineSettings settings = parts_.settings.Current();
  // Anonymous mode skips commands and emotes, so "/help" then goes out as chat text.
  if (rule.interpreted && !settings.anonymous) {
    if (line.text.front() == '/') {
      CommandVerdict verdict = parts_.commands.Interpret(line);
      switch (verdict.kind) {
        case CommandVerdict::Kind::Done:
          KeepInHistory(line, settings);
          return LineOutcome::Taken;
        case CommandVerdict::Kind::Kept:
          if (!verdict.text.empty()) parts_.feedback.SystemLine(verdict.text);
          return LineOutcome::Kept;
        // Sends the verdict's text, not the typed line, yet the typed line is what goes into the
        // history.
        case CommandVerdict::Kind::ChatText:
          return Send(verdict.text, KindOf(line.buttons), line, settings);
      }
    }
    if (line.text.front() == ':') {
      switch (parts_.emotes.Take(line)) {
        case EmoteVerdict::Done: KeepInHistory(line, settings); return LineOutcome::Taken;
        case EmoteVerdict::Refused: return LineOutcome::Kept;
        case EmoteVerdict::NotEmote: break;
      }
    }
  }
  return Send(line.text, KindOf(line.buttons), line, settings);
}

LineOutcome TypedLineRouter::SendChatText(std::string_view text, LineKind kind, const RoutedLine& line,
                                          bool expandMacros) {
  return Send(text, kind, line, parts_.settings.Current(), expandMacros);
}

LineOutcome TypedLineRouter::Send(std::string_view text, LineKind kind, const RoutedLine& line,
                                  const LineSettings& settings, bool expandMacros) {
  ComposeContext context = ContextFor(line.buttons, settings, line.selectedUser);
  context.awayMode = parts_.away.WayMode();
  context.expandMacros = parts_.expandMacros;
  context.blender = &parts_.blender;
  // Macros expand only when asked and when the source's lines do not come expanded. The
  // clear-input flag is always set.
  const std::optional<std::string> composed =
      ComposeOutgoingLine(text, kind,
                          (expandMacros && !ComesExpanded(line.source) ? kComposeExpandMacros : 0u) | kComposeClearInput,
                          context);
  // A line that cannot be composed and a send that does not report Sent both call Refused and keep
  // the line.
  if (!composed ||
      SendLine(parts_.sender, parts_.away, kind, *composed, settings.codePage) != SendResult::Sent) {
    parts_.feedback.Refused();
    return LineOutcome::Kept;
  }
  KeepInHistory(line, settings);
  return LineOutcome::Taken;
}

void TypedLineRouter::KeepInHistory(const RoutedLine& line, const LineSettings& settings) {
  if (!RuleOf(line.source).remembered || !settings.keepHistory) return;
  // A line equal to the newest entry is skipped, so repeating a line stores it once.
  if (parts_.history.Newest() != line.text) parts_.history.Add(line.text);
}
