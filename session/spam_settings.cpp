/*
 * Reads and writes the [Spam] section of the settings file. Loading starts from the struct's
 * defaults, so a missing key keeps its default, and ranged numbers are held within their bounds.
 * Saving writes every key, including the flood keys that the dialog never edits. The reports bit
 * of StripReps lives only in memory: loading moves it into repeatReports, and saving never stores
 * it.
 */
#include "session/spam_settings.h"

#include <algorithm>

#include "session/repeat_detector.h"

namespace {

constexpr char kSection[] = "Spam";

// Any non-zero stored number reads as true.
bool ReadFlag(const IniFile& ini, const char* key, bool def) { return ini.ReadInt(kSection, key, def ? 1 : 0) != 0; }
int ReadRange(const IniFile& ini, const char* key, int def, int low, int high) {
  return std::clamp<int32_t>(ini.ReadInt(kSection, key, def), low, high);
}

}  // namespace

// Combines the stored duplicates and clones bits with the reports bit when this run has repeat
// reports.
int SpamSettings::RepeatBits() const {
  return (stripReps & (kRepsDuplicates | kRepsClones)) | (repeatReports ? kRepsReports : 0);
}

SpamSettings LoadSpamSettings(const IniFile& ini) {
  SpamSettings s;
  s.igIll = ReadFlag(ini, "IgIll", s.igIll);
  s.stripMulti = ReadFlag(ini, "StripMulti", s.stripMulti);
  s.stripReps = ini.ReadInt(kSection, "StripReps", s.stripReps);
  // A stored reports bit is consumed: it turns on reports for this run and is removed from the
  // file at once. The next start therefore runs without reports unless the bit is stored again.
  if (s.stripReps & kRepsReports) {
    s.stripReps &= ~kRepsReports;
    s.repeatReports = true;
    ini.WriteInt(kSection, "StripReps", s.stripReps);
  }
  s.stripDice = ReadFlag(ini, "StripDice", s.stripDice);
  s.filter = ReadFlag(ini, "Filter", s.filter);
  s.time = ReadRange(ini, "Time", s.time, 0, 99);
  s.noPm = ReadFlag(ini, "NoPm", s.noPm);
  // The lower bound is kNoAutoIgnore, so a stored -1 survives; a stored 400 is read as 365.
  s.igDays = ReadRange(ini, "IgDays", s.igDays, kNoAutoIgnore, 365);
  s.entropy = ReadRange(ini, "Entropy", s.entropy, 0, 3);
  s.show = ReadFlag(ini, "Show", s.show);
  s.beep = ReadFlag(ini, "Beep", s.beep);
  // The flood keys are read without range checks and are only written back.
  s.floodLine = ini.ReadInt(kSection, "FloodLine", s.floodLine);
  s.floodTime = ini.ReadInt(kSection, "FloodTime", s.floodTime);
  s.floodStop = ReadFlag(ini, "FloodStop", s.floodStop);
  s.words = ini.ReadString(kSection, "Words", kDefaultSpamWords, kSpamWordsCapacity);
  s.perm = ini.ReadString(kSection, "Perm", "", kSpamWordsCapacity);
  return s;
}

bool SaveSpamSettings(const IniFile& ini, const SpamSettings& s) {
  struct Number {
    const char* key;
    int value;
  };
  const Number numbers[] = {
      {"IgIll", s.igIll},         {"StripMulti", s.stripMulti}, {"StripReps", s.stripReps & ~kRepsReports},
      {"StripDice", s.stripDice}, {"Filter", s.filter},         {"Time", s.time},
      {"NoPm", s.noPm},           {"IgDays", s.igDays},         {"Entropy", s.entropy},
      {"Show", s.show},           {"Beep", s.beep},             {"FloodLine", s.floodLine},
      {"FloodTime", s.floodTime}, {"FloodStop", s.floodStop},
  };
  bool written = true;
  // `written` stands on the right of &&, so every key is still written after a failure. The result
  // is false if any single write failed.
  for (const Number& number : numbers) written = ini.WriteInt(kSection, number.key, number.value) && written;
  written = ini.WriteString(kSection, "Words", s.words) && written;
  written = ini.WriteString(kSection, "Perm", s.perm) && written;
  return written;
}
