/*
 * Offers and chooses the custom away message, storing the trimmed text and its history entry
 * before status 10 is set and sent.
 */
#include "extras/custom_away.h"

CustomAwayChoices CustomAwayChoicesOf(AwayMessageStore& message, RecentEntriesStore& history) {
  return {StoredRecentEntries(history), message.AwayMessage()};
}

bool ChooseCustomAwayMessage(std::string_view text, AwayMessageStore& message, RecentEntriesStore& history,
                             AwayStatus& status) {
  const std::string kept = AwayMessageToKeep(text);
  message.StoreAwayMessage(kept);
  const bool written = AddRecentEntry(history, kept, kCustomAwayHistory);
  // The status is set and sent even when the history could not be written.
  status.Set(kAwayCustomMessage, AwaySend::Always);
  return written;
}
