#pragma once
// The chat client's surroundings in the program: the ignore lists and the
// spam filter decide which users and lines are kept out; everything else
// answers as the defaults do.
#include "session/chat_filters.h"
#include "session/client_surroundings.h"

class FilteringSurroundings : public ClientSurroundings {
 public:
  // `filters` must outlive the surroundings.
  explicit FilteringSurroundings(ChatFilters& filters) : filters_(filters) {}

  bool HidesUser(std::string_view user) override { return filters_.HidesUser(user); }
  bool SpamDrops(std::string_view sender, std::string_view text, LineKind kind) override {
    return filters_.SpamDrops(sender, text, kind);
  }
  bool WordsDrop(std::string_view sender, std::string_view plainText) override {
    return filters_.WordsDrop(sender, plainText);
  }

 private:
  ChatFilters& filters_;
};
