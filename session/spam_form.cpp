/*
 * Translates between the stored spam settings and the Spam dialog's fields. In one direction
 * numbers become editable text; in the other, text is parsed and held in range. The repeat bits of
 * StripReps are split into two check boxes and merged back.
 */
#include "session/spam_form.h"

#include <algorithm>
#include <cstdint>

#include "core/numbers.h"
#include "session/repeat_detector.h"

namespace {

// A typed number held in [low, high]; text that is not a number reads as 0.
int TypedNumber(const std::string& text, int low, int high) {
  // Only the first nine characters are parsed, so at most nine digits reach ParseInt before
  // clamping.
  return std::clamp<int32_t>(ParseInt(text.substr(0, 9).c_str()), low, high);
}

}  // namespace

SpamForm SpamFormOf(const SpamSettings& s) {
  SpamForm form;
  form.igIll = s.igIll;
  form.stripMulti = s.stripMulti;
  // Each box reflects one stored bit; the reports bit has no box.
  form.duplicates = (s.stripReps & kRepsDuplicates) != 0;
  form.clones = (s.stripReps & kRepsClones) != 0;
  form.stripDice = s.stripDice;
  form.filter = s.filter;
  form.time = std::to_string(s.time);
  form.noPm = s.noPm;
  // kNoAutoIgnore, or any other negative value, shows as an empty days field.
  form.igDays = s.igDays < 0 ? std::string() : std::to_string(s.igDays);
  form.entropy = std::clamp(s.entropy, 0, 3);
  form.show = s.show;
  form.beep = s.beep;
  form.words = s.words;
  form.perm = s.perm;
  return form;
}

SpamSettings SpamSettingsOf(const SpamForm& form, const SpamSettings& base) {
  SpamSettings s = base;
  s.igIll = form.igIll;
  s.stripMulti = form.stripMulti;
  // The duplicates, clones and reports bits are cleared, and the first two are set again from the
  // boxes. Every other bit of `base` survives.
  s.stripReps = (base.stripReps & ~(kRepsDuplicates | kRepsClones | kRepsReports)) |
                (form.duplicates ? kRepsDuplicates : 0) | (form.clones ? kRepsClones : 0);
  s.stripDice = form.stripDice;
  s.filter = form.filter;
  s.time = TypedNumber(form.time, 0, 99);
  s.noPm = form.noPm;
  // An empty field maps to kNoAutoIgnore. Non-numeric text reads as 0, which means session only.
  s.igDays = form.igDays.empty() ? kNoAutoIgnore : TypedNumber(form.igDays, 0, 365);
  s.entropy = std::clamp(form.entropy, 0, 3);
  s.show = form.show;
  s.beep = form.beep;
  s.words = form.words.substr(0, kSpamWordsLength);
  s.perm = form.perm.substr(0, kSpamWordsLength);
  return s;
}
