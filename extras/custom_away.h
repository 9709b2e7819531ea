#pragma once
// The custom away message (status 10): [Options] AwayMsg and the history of
// the messages used, [CustAway] "0" to "15", the most recent first.
#include <string>
#include <string_view>
#include <vector>

#include "core/recent_entries.h"
#include "extras/away_status.h"

inline constexpr RecentListShape kCustomAwayHistory = {"CustAway", 16, kAwayMessageLimit};

// Where [Options] AwayMsg is kept.
class AwayMessageStore {
 public:
  virtual ~AwayMessageStore() = default;
  virtual std::string AwayMessage() = 0;
  // Keeps `text` for the program and writes it to the settings.
  virtual void StoreAwayMessage(std::string_view text) = 0;
};

// What the custom message dialog offers: the history, and the text it starts with.
struct CustomAwayChoices {
  std::vector<std::string> history;
  std::string current;  // [Options] AwayMsg
};
CustomAwayChoices CustomAwayChoicesOf(AwayMessageStore& message, RecentEntriesStore& history);

// The dialog's OK, or a choice from its list: `text` (kept as
// AwayMessageToKeep keeps it) becomes [Options] AwayMsg and the top of the
// history, and the status becomes 10, sent also when it was 10 already.
// False when the history could not be written (the previous one stays).
bool ChooseCustomAwayMessage(std::string_view text, AwayMessageStore& message, RecentEntriesStore& history,
                             AwayStatus& status);
