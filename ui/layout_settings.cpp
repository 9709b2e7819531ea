/*
 * Reads the layout keys of [Options]; only ResolveLaySeqSetting writes back, to the file and to
 * the record.
 */
#include "ui/layout_settings.h"

#include <algorithm>

#include "core/app_record.h"
#include "core/settings.h"
#include "ui/pane_layout.h"

int32_t ResolveLaySeqSetting() {
  int32_t laySeq;
  // LaySeq counts as missing when its stored text reads empty, and the order then comes from
  // LayNum.
  bool missing = ReadIniString("Options", "LaySeq", "", 32).empty();
  if (missing)
    laySeq = LaySeqFromLayNum(ReadIniInt("Options", "LayNum", 0));
  else
    laySeq = ReadIniInt("Options", "LaySeq", kDefaultLaySeq);
  if (!IsValidLaySeq(laySeq)) laySeq = kDefaultLaySeq;
  // Written back when it was missing or the stored value was replaced, e.g. an invalid stored
  // order becomes kDefaultLaySeq and is saved.
  if (missing || laySeq != ReadIniInt("Options", "LaySeq", 0)) WriteIniInt("Options", "LaySeq", laySeq);
  App().options.LaySeq = laySeq;
  return laySeq;
}

// E.g. 0 gives 10, 5 gives 8, 30 gives 24.
int InputPointSize(int32_t stored) { return stored == 0 ? 10 : std::clamp<int>(stored, 8, 24); }

int LineSpaceSetting(int32_t stored) { return std::clamp<int>(stored, 0, 16); }
