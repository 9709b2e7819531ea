/*
 * Carries a buddy add or delete to the chat service in one of two ways, chosen by the port's
 * protocol. YMSG requests go on the window's own connection, while YCHT ones fetch the account
 * form on a worker thread. Change picks the way. FormWorker takes ownership of the heap-allocated
 * FormFetch and performs the fetch.
 */
#include "session/service_buddies.h"

#include <functional>
#include <memory>
#include <string>

#include "core/service_hosts.h"
#include "core/shared_settings.h"
#include "net/workers.h"
#include "protocol/chat_connection.h"
#include "protocol/http_client.h"
#include "protocol/protocol_mode.h"
#include "protocol/requests.h"
#include "protocol/window_events.h"

namespace {

// The service's answer is a page for a browser: only its first bytes are read.
constexpr size_t kFormReplyLimit = 2048;

struct FormFetch {
  platform::Window window;
  std::string path;
  std::string cookie;
  // The label handed through to FetchHttp, naming this fetch in its messages.
  const char* action;
};

void FormWorker(void* argument) {
  // Takes ownership of the FormFetch that Change allocated, so it is freed when the worker
  // returns.
  std::unique_ptr<FormFetch> fetch(static_cast<FormFetch*>(argument));
  HttpRequest request;
  request.path = fetch->path;
  request.cookie = fetch->cookie;
  FetchHttp(fetch->window, ConfiguredServiceHost(service::kAccountServerKey, service::kDefaultAccountServer), request,
            kFormReplyLimit, fetch->action);
}

// YCHT: the form on a worker. YMSG: `request` on the window's connection.
void Change(platform::Window window, std::string path, const char* action,
            const std::function<void(ChatConnection&)>& request) {
  if (ProtocolOfPort() == Protocol::Ymsg) {
    OnWindowConnection(window, request);
    return;
  }
  // The login cookie is read here, on the caller's thread, and stored in the fetch before any
  // worker starts.
  auto* fetch = new FormFetch{window, std::move(path), LoginCookie(), action};
  // Once a worker has started, it deletes the fetch; ownership stays here only when no worker
  // starts.
  if (!StartWorker(FormWorker, fetch)) delete fetch;
}

}  // namespace

void ServiceBuddies::Add(std::string_view name, std::string_view group) {
  Change(window_, AddBuddyFormPath(name), "Add a Friend",
         [&](ChatConnection& connection) { AddBuddy(connection, name, group); });
}

void ServiceBuddies::Remove(std::string_view name, std::string_view group) {
  Change(window_, DeleteBuddyFormPath(group, name), "Delete an (ex)Friend",
         [&](ChatConnection& connection) { DeleteBuddy(connection, name, group); });
}
