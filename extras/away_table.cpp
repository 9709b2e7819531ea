/*
 * Maps status numbers to menu labels and sent texts, holding every status to 0..11 before it
 * indexes the label table, and trims the custom away message to what may be stored.
 */
#include "extras/away_table.h"

#include <array>

namespace {

constexpr std::array<const char*, kAwayStatusCount> kMenuLabels = {
    "&0  Available",     "&1  Be Right Back",     "&2  Busy",           "&3  Not at Home",
    "&4  Not at my Desk", "&5  Not in the Office", "&6  On the Phone",   "&7  On Vacation",
    "&8  Out to Lunch",  "&9  Stepped Out",       "&?  Custom Message...", "Auto Away",
};

}  // namespace

int ClampAwayStatus(int status) {
  return status < kAwayAvailable ? kAwayAvailable : status > kAwayAutomatic ? kAwayAutomatic : status;
}

const char* AwayMenuLabel(int status) { return kMenuLabels[static_cast<size_t>(ClampAwayStatus(status))]; }

std::string AwayStatusText(int status, std::string_view awayMessage) {
  status = ClampAwayStatus(status);
  if (status == kAwayCustomMessage) return std::string(awayMessage);
  if (status == kAwayAutomatic) return kMenuLabels[kAwayAutomatic];
  // Skipping two characters drops the '&' and its digit: "&2  Busy" becomes "  Busy".
  return std::string(kMenuLabels[static_cast<size_t>(status)] + 2);
}

std::string AwayMessageToKeep(std::string_view text) {
  // With no line break find_first_of gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find_first_of("\r\n"));
  return std::string(text.substr(0, kAwayMessageLimit));
}
