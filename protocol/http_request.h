#pragma once
// The HTTP/1.0 request form that every HTTP client of the program shares
// (login, account lists, room list, update check, downloads, profiles, group
// ignore, uploader page).
#include <string>
#include <string_view>

#include "core/proxy_settings.h"
#include "core/service_hosts.h"

struct HttpRequest {
  std::string method = "GET";
  std::string path;         // path and query, beginning with "/"
  std::string clientLines;  // the client's own lines ("Referer: ...", "Content-Length: ..."), each ending in CR LF
  std::string cookie;       // the value of the "Cookie:" line; no line when empty
  std::string body;         // sent behind the empty line (a POST's form)
};

// What the settings add to every request.
struct HttpRequestContext {
  std::string userAgent;    // [Options] UserAgent
  std::string proxyPrefix;  // "http://host:port" of the target through the classic HTTP proxy, else ""
  std::string proxyAuth;    // the proxy's "Proxy-Authorization: ..." line(s) in classic mode, else ""
};

// The context for a request to `target` under `proxy` and `userAgent`: the
// prefix and the authorisation only when the request goes to the classic
// HTTP proxy itself.
HttpRequestContext MakeHttpContext(const ServiceHost& target, const ProxySettings& proxy, std::string_view userAgent);
// The same from the program's current settings.
HttpRequestContext CurrentHttpContext(const ServiceHost& target);

// The request, in this order: "<method> <prefix><path> HTTP/1.0", the
// client's lines, "Host: <host>[:<port> when not 80]", "Accept-Language: en",
// "Accept: */*", "User-Agent: <agent> " (with its trailing space), the proxy's
// authorisation, "Cache-Control: no-cache", "Connection: close", the
// "Cookie:" line, an empty line and the body; every line ends in CR LF.
std::string BuildHttpRequest(const HttpRequest& request, const ServiceHost& target, const HttpRequestContext& context);
