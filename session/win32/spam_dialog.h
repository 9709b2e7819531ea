#pragma once
// The Spam dialog, "Timed Spam Filters and Ignores": every [Spam] setting the
// user chooses. OK stores them in the settings file and puts them in force.
#include <windows.h>

class ChatFilters;
class IniFile;

// Control identifiers, for tests.
enum SpamDialogId : int {
  kSpamIgIllId = 1501,
  kSpamStripMultiId,
  kSpamDuplicatesId,
  kSpamClonesId,
  kSpamStripDiceId,
  kSpamFilterId,
  kSpamTimeId,
  kSpamNoPmId,
  kSpamIgDaysId,
  kSpamEntropyOffId,  // the four levels, in order
  kSpamEntropyLightId,
  kSpamEntropyMediumId,
  kSpamEntropyStrongId,
  kSpamShowId,
  kSpamBeepId,
  kSpamWordsId,
  kSpamPermId,
};

// Runs the dialog modally over the filters' settings. OK writes them to
// `ini` ("The spam filter settings could not be saved." when that fails; they
// are in force all the same) and hands them to the filters; true then.
bool RunSpamDialog(HWND owner, ChatFilters& filters, const IniFile& ini);
