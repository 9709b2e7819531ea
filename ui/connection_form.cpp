/*
 * Converts between the stored proxy settings and the Connection dialog's text fields. FormSwitches
 * and CheckConnectionForm build settings on top of a base record; only CheckConnectionForm parses
 * the number fields. SaveConnectionChoice puts a checked choice in force and writes it out.
 */
#include "ui/connection_form.h"

#include "core/app_record.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "net/proxy_config.h"

namespace {


// Accepts only decimal digits with optional surrounding spaces, up to max; empty, all-space,
// signed or inner-space text gives nothing, and "65536" against 65535 fails at its fifth digit, so
// value never overflows.
std::optional<long> WholeNumber(const std::string& text, long max) {
  size_t begin = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  long value = 0;
  for (size_t i = begin; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > max) return std::nullopt;
  }
  return value;
}

std::string Cut(const std::string& text, size_t max) { return text.substr(0, max); }

}  // namespace

ConnectionForm FormFromSettings(const ProxySettings& p, int retryConnect) {
  ConnectionForm form;
  form.httpOn = p.HttpOn();
  form.httpClassic = (p.httpEnab & 2) != 0;
  form.httpHost = p.httpHost.str();
  form.httpPort = std::to_string(p.httpPort);
  form.httpUser = p.httpUser.str();
  form.httpPass = p.httpPass.str();
  form.socksOn = p.SocksOn();
  form.socks5 = p.SocksVersion5();
  form.socksAuth = p.sockAuth != 0;
  form.sockHost = p.sockHost.str();
  form.sockPort = std::to_string(p.sockPort);
  form.sockUser = p.sockUser.str();
  form.sockPass = p.sockPass.str();
  form.nameEnab = p.nameEnab;
  form.timeout = std::to_string(p.timeoutSeconds);
  form.retryConnect = std::to_string(retryConnect);
  return form;
}

ProxySettings FormSwitches(const ConnectionForm& form, const ProxySettings& base) {
  ProxySettings p = base;
  // httpEnab becomes 1 for on plus 2 for classic, and sockEnab 4 for on plus 1 for version 5.
  p.httpEnab = (form.httpOn ? 1 : 0) | (form.httpClassic ? 2 : 0);
  p.sockEnab = (form.socksOn ? 4 : 0) | (form.socks5 ? 1 : 0);
  p.sockAuth = form.socksAuth ? 1 : 0;
  p.nameEnab = form.nameEnab >= 0 && form.nameEnab <= 2 ? form.nameEnab : 2;
  p.httpHost = Cut(form.httpHost, kHostFieldMax);
  p.httpUser = Cut(form.httpUser, kHttpUserMax);
  p.httpPass = Cut(form.httpPass, kHttpPassMax);
  p.sockHost = Cut(form.sockHost, kHostFieldMax);
  p.sockUser = Cut(form.sockUser, kSocksUserMax);
  p.sockPass = Cut(form.sockPass, kSocksPassMax);
  // The auth header is rebuilt from the cut user and password, so it must follow those
  // assignments.
  RebuildProxyAuthHeader(p);
  return p;
}

FormCheck CheckConnectionForm(const ConnectionForm& form, const ProxySettings& base) {
  FormCheck check;
  auto httpPort = WholeNumber(form.httpPort, 65535);
  auto sockPort = WholeNumber(form.sockPort, 65535);
  auto timeout = WholeNumber(form.timeout, kMaxProxyTimeoutSeconds);
  auto retries = WholeNumber(form.retryConnect, 999);
  if (!httpPort) check.error = "The HTTP proxy port must be a number from 0 to 65535.";
  else if (!sockPort) check.error = "The SOCKS proxy port must be a number from 0 to 65535.";
  else if (!timeout) check.error = "The proxy time-out must be a number of seconds.";
  else if (!retries) check.error = "The connection retries must be a number from 0 to 999.";
  // Only the first bad field is reported, in the order HTTP port, SOCKS port, time-out, retries,
  // and no choice is set.
  if (!check.error.empty()) return check;
  ConnectionChoice choice;
  choice.proxy = FormSwitches(form, base);
  choice.proxy.httpPort = static_cast<int32_t>(*httpPort);
  choice.proxy.sockPort = static_cast<int32_t>(*sockPort);
  // A time-out below kMinProxyTimeoutSeconds is raised to it; the parse has already capped the top
  // at kMaxProxyTimeoutSeconds.
  choice.proxy.timeoutSeconds = static_cast<int32_t>(*timeout < kMinProxyTimeoutSeconds ? kMinProxyTimeoutSeconds : *timeout);
  choice.retryConnect = static_cast<int>(*retries);
  check.choice = choice;
  return check;
}

bool SaveConnectionChoice(const ConnectionChoice& choice) {
  StoreProxySettings(choice.proxy);
  ProxySettings copy = ProxySnapshot();
  bool saved = SaveProxySettings(copy);
  App().options.RetryConnect = choice.retryConnect;
  // The ini write runs even when the proxy save failed; the result is false when either write
  // failed.
  return WriteIniInt("Options", "RetryConnect", choice.retryConnect) && saved;
}
