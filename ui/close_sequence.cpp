/*
 * Runs one close pass per call. The first pass announces the quit, ends the connection and does
 * the first-pass work; every pass then asks the participants to stop, doubling the counter until
 * they are idle or it reaches the limit.
 */
#include "ui/close_sequence.h"

#include <algorithm>

CloseDecision CloseSequence::Pass() {
  CloseDecision decision;
  if (counter_ == 0) {
    if (actions_.keepOpenForTransfers && actions_.keepOpenForTransfers()) return decision;
    if (!quitAnnounced_) {
      quitAnnounced_ = true;
      if (actions_.quitting) actions_.quitting();
    }
    if (disconnectFirst_) {
      disconnectFirst_ = false;
      if (actions_.stopChat && actions_.stopChat()) {
        decision.step = CloseStep::Wait;
        decision.delayMs = kDisconnectWaitMs;
        return decision;
      }
    }
    if (actions_.firstPass) actions_.firstPass();
    if (actions_.stopChat) actions_.stopChat();
    counter_ = 1;
  } else if (counter_ < kCloseCounterLimit) {
    counter_ *= 2;
  }

  std::vector<std::string> busy;
  for (const CloseParticipant& participant : actions_.participants)
    if (participant.stopAndIsBusy && participant.stopAndIsBusy()) busy.push_back(participant.name);

  // Destroy needs a second pass even when all are idle; while some stay busy the waits are 100 ms
  // seven times, then 128, 256 up to 4096, and counter 8192 destroys.
  if ((busy.empty() && counter_ >= 2) || counter_ >= kCloseCounterLimit) {
    decision.step = CloseStep::Destroy;
    decision.stillBusy = std::move(busy);
    return decision;
  }
  decision.step = CloseStep::Wait;
  decision.delayMs = std::max(counter_, kMinimumCloseWaitMs);
  return decision;
}
