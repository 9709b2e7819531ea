#pragma once
// The answers of the typed line's collaborators whose owners are not part of
// the program yet. Each is replaced by its owner when that is built.
#include "session/send_line.h"
#include "session/typed_line_router.h"

// There are no emotes yet: a line that begins with ":" is chat text.
class NoEmotesYet final : public EmoteShortcut {
 public:
  EmoteVerdict Take(const RoutedLine&) override { return EmoteVerdict::NotEmote; }
};

// There is no away status yet: nothing sets the user away or switches 'way'
// mode on, so the user is always available and chat text changes nothing.
class NoAwayStatusYet final : public AwayHook {
 public:
  bool WayMode() override { return false; }
  void ChatTextGoingOut() override {}
};
