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
