/*
 * Adapts Emotes::TakeLine to the typed-line router by passing each emote text to the sender
 * together with the routed line it came from.
 */
#include "extras/emote_shortcut.h"

#include <stdexcept>
#include <utility>

EmoteLineShortcut::EmoteLineShortcut(Emotes& emotes, EmoteLineSender send) : emotes_(emotes), send_(std::move(send)) {
  // An empty sender is refused at construction.
  if (!send_) throw std::invalid_argument("the emote shortcut needs a sender");
}

EmoteVerdict EmoteLineShortcut::Take(const RoutedLine& line) {
  switch (emotes_.TakeLine(line.text, [&](std::string_view text) { return send_(text, line); })) {
    case EmoteLineOutcome::ChatText: return EmoteVerdict::NotEmote;
    case EmoteLineOutcome::Sent: return EmoteVerdict::Done;
    case EmoteLineOutcome::NotSent: break;
  }
  return EmoteVerdict::Refused;
}
