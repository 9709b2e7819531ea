/*
 * Assembles HTTP request text. The context carries what comes from the settings: the user agent
 * and, on the classic HTTP proxy route only, the absolute-URL prefix and the proxy authorisation.
 * BuildHttpRequest joins these with the request's own fields in a fixed order.
 */
#include "protocol/http_request.h"

#include "core/app_record.h"
#include "core/shared_settings.h"
#include "net/proxy_config.h"

HttpRequestContext MakeHttpContext(const ServiceHost& target, const ProxySettings& proxy, std::string_view userAgent) {
  HttpRequestContext context;
  context.userAgent = std::string(userAgent);
  if (ChooseProxyRoute(proxy, true) == ProxyRoute::HttpClassic && !target.name.empty() && target.port != 0) {
    context.proxyPrefix = "http://" + target.name + ":" + std::to_string(target.port);
    context.proxyAuth = proxy.authHeader;
  }
  return context;
}

HttpRequestContext CurrentHttpContext(const ServiceHost& target) {
  return MakeHttpContext(target, ProxySnapshot(), App().userAgent.str());
}

std::string BuildHttpRequest(const HttpRequest& request, const ServiceHost& target, const HttpRequestContext& context) {
  std::string out;
  // The 512 bytes cover the fixed lines; the string still grows if the client lines or the agent
  // are longer.
  out.reserve(512 + request.path.size() + request.cookie.size() + request.body.size());
  out += request.method + " " + context.proxyPrefix + request.path + " HTTP/1.0\r\n";
  out += request.clientLines;
  out += "Host: " + HostHeaderValue(target) + "\r\n";
  out += "Accept-Language: en\r\n";
  out += "Accept: */*\r\n";
  out += "User-Agent: " + context.userAgent + " \r\n";
  out += context.proxyAuth;
  out += "Cache-Control: no-cache\r\n";
  out += "Connection: close\r\n";
  // An empty cookie leaves the "Cookie:" line out entirely.
  if (!request.cookie.empty()) out += "Cookie: " + request.cookie + "\r\n";
  out += "\r\n";
  out += request.body;
  return out;
}
