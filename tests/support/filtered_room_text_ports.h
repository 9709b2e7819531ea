#pragma once
// Room-text ports that consult the chat filters as the program wires them:
// the ignore gate, the repeat test and the word, noise and timed filters;
// the user is "Me_Myself" and friends are the buddy list's.
#include "session/buddy_list.h"
#include "session/chat_filters.h"
#include "tests/support/quiet_room_text_ports.h"

class FilteredRoomTextPorts : public QuietRoomTextPorts {
 public:
  FilteredRoomTextPorts(ChatFilters& filters, const BuddyList& buddies) : filters_(filters), buddies_(buddies) {}
  bool Ignored(std::string_view sender) override { return filters_.HidesUser(sender); }
  Origin OriginOf(std::string_view sender) override {
    if (sender == "Me_Myself") return Origin::Self;
    return buddies_.IsBuddy(sender) ? Origin::Friend : Origin::Other;
  }
  bool SpamDrops(std::string_view sender, std::string_view text, LineKind kind) override {
    return filters_.SpamDrops(sender, text, kind);
  }
  bool WordsDrop(std::string_view sender, std::string_view plain) override { return filters_.WordsDrop(sender, plain); }

 private:
  ChatFilters& filters_;
  const BuddyList& buddies_;
};
