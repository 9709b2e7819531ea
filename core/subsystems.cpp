/*
 * Start counts the started initialisers in started_ and Stop unwinds from that count, so a failing
 * initialiser is never stopped.
 */
#include "core/subsystems.h"

bool SubsystemChain::Start() {
  failed_.clear();
  for (started_ = 0; started_ < chain_.size(); ++started_) {
    if (!chain_[started_].run(true)) {
      failed_ = chain_[started_].name;
      Stop();
      return false;
    }
  }
  return true;
}

void SubsystemChain::Stop() {
  while (started_ > 0) chain_[--started_].run(false);
}
