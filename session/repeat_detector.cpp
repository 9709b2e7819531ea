/*
 * Decides whether a shown line repeats one held in a fixed ring of recent lines, and counts the
 * drops. RepeatKey normalises text into the form the ring compares. Check scans every record and
 * gives a clone precedence over a duplicate. Only a kept line is written into the ring, at next_,
 * overwriting the oldest record. The drop counters persist across calls until a kept line either
 * turns them into report lines or, with reports off, zeroes them.
 */
#include "session/repeat_detector.h"

#include <vector>

#include "core/text_format.h"
#include "session/incoming_markup.h"

std::string RepeatKey(std::string_view text) {
  // The zero-filled buffer keeps the copy terminated: at most kHistoryTextSize - 1 bytes are
  // copied, and the text is cut at an embedded NUL because the strip functions work on the C
  // string.
  std::vector<char> buffer(kHistoryTextSize, '\0');
  text = text.substr(0, kHistoryTextSize - 1);
  text = text.substr(0, text.find('\0'));
  text.copy(buffer.data(), text.size());
  StripEscapes(buffer.data(), true);
  StripMarkup(buffer.data(), kMarkupAll);
  return std::string(buffer.data());
}

namespace {

void Report(std::vector<std::string>& reports, uint32_t& counter, const char* what) {
  if (counter == 0) return;
  // Example: a counter of 3 means four identical messages with one shown, so the report reads "4
  // duplicate messages (3 not shown)".
  reports.push_back(FormatString("%d %s messages (%d not shown)", static_cast<int>(counter + 1), what,
                               static_cast<int>(counter)));
  counter = 0;
}

}  // namespace

RepeatResult RepeatDetector::Check(std::string_view sender, std::string_view text, uint32_t serviceCode,
                                   uint32_t now, int reps) {
  RepeatResult result;
  if (reps == 0) return result;
  if (sender.empty() || text.empty()) {
    result.verdict = RepeatVerdict::Empty;
    return result;
  }
  if (now == 0) now = 1;
  Record current{now, serviceCode, std::string(sender.substr(0, kHistoryNameSize - 1)), RepeatKey(text)};
  bool duplicate = false;
  bool clone = false;
  for (const Record& record : ring_) {
    if (record.arrived == 0 || record.text != current.text) continue;
    // Unsigned subtraction keeps the age right across the tick's wrap: a record stamped 4294967000
    // and seen at 500 is 796 ms old.
    uint32_t age = now - record.arrived;
    if ((reps & kRepsClones) && age < kCloneWindowMs) clone = true;
    if ((reps & kRepsDuplicates) && age < kDuplicateWindowMs && record.serviceCode == current.serviceCode &&
        record.sender == current.sender)
      duplicate = true;
  }
  // A line that passes both tests counts only as a clone.
  if (clone) {
    ++clones_;
    result.verdict = RepeatVerdict::Clone;
    return result;
  }
  if (duplicate) {
    ++duplicates_;
    result.verdict = RepeatVerdict::Duplicate;
    return result;
  }
  if (reps & kRepsReports) {
    Report(result.reports, duplicates_, "duplicate");
    Report(result.reports, clones_, "clonebot");
  } else {
    duplicates_ = 0;
    clones_ = 0;
  }
  ring_[next_] = std::move(current);
  next_ = (next_ + 1) % kLineHistorySize;
  return result;
}
