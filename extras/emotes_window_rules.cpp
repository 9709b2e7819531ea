/*
 * Gives the window's gender (neuter while unset) and its target (the name field cut to
 * kEmoteTargetLimit bytes).
 */
#include "extras/emotes_window_rules.h"

int WindowGender(int stored) { return stored == kGenderUnset ? kGenderNeuter : stored; }

std::string WindowTarget(bool checked, std::string_view field) {
  return checked ? std::string(field.substr(0, kEmoteTargetLimit)) : std::string();
}
