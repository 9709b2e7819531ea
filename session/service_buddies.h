#pragma once
// The buddy list kept by the chat service, for the buddy list's adds and
// deletes. With YMSG the add-buddy and remove-buddy requests go on the
// window's chat connection; with YCHT (a chat port above 8000) a worker
// fetches the account-editing host's buddy-group form ([Options]
// AccountServer) with the login cookie, labelled "Add a Friend" or "Delete an
// (ex)Friend" in its connection messages.
#include <string_view>

#include "platform/post.h"
#include "session/buddy_list.h"

class ServiceBuddies final : public BuddyService {
 public:
  explicit ServiceBuddies(platform::Window window) : window_(window) {}
  void Add(std::string_view name, std::string_view group) override;
  void Remove(std::string_view name, std::string_view group) override;

 private:
  platform::Window window_;
};
