/*
 * Maps the mode buttons to a line kind; THINK outranks EMOTE.
 */
#include "session/routed_line.h"

LineKind KindOf(const TypedLineButtons& buttons) {
  if (buttons.think) return LineKind::Think;
  if (buttons.emote) return LineKind::Emote;
  return LineKind::Speak;
}
