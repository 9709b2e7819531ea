#pragma once
// The Connection dialog's fields ("&Connection..." in the Options menu): the
// proxy settings and RetryConnect as the user edits them, their limits, and
// the checks that turn them back into settings.
#include <cstddef>
#include <optional>
#include <string>

#include "core/proxy_settings.h"

struct ConnectionForm {
  bool httpOn = false;
  bool httpClassic = false;
  std::string httpHost, httpPort, httpUser, httpPass;
  bool socksOn = false;
  bool socks5 = false;
  bool socksAuth = false;
  std::string sockHost, sockPort, sockUser, sockPass;
  int nameEnab = 2;  // 0 local, 1 by the proxy, 2 local then the proxy
  std::string timeout;
  std::string retryConnect;
};

// The most characters each field takes.
inline constexpr size_t kHostFieldMax = 256;
inline constexpr size_t kPortFieldMax = 5;
inline constexpr size_t kTimeoutFieldMax = 5;
inline constexpr size_t kRetryFieldMax = 3;

ConnectionForm FormFromSettings(const ProxySettings& proxy, int retryConnect);

// The settings the form stands for as far as its switches go (for the mode
// label and the enables while the user edits); texts are cut to their fields.
ProxySettings FormSwitches(const ConnectionForm& form, const ProxySettings& base);

struct ConnectionChoice {
  ProxySettings proxy;
  int retryConnect = 0;
};
// The form's values on top of `base`, or a message for the user when a number
// field holds something else (ports 0..65535; time-out and retries whole
// numbers). A time-out below 15 seconds becomes 15.
struct FormCheck {
  std::optional<ConnectionChoice> choice;
  std::string error;
};
FormCheck CheckConnectionForm(const ConnectionForm& form, const ProxySettings& base);

// Puts the choice in force for every thread (the proxy record under its lock)
// and writes [Proxy] and [Options] RetryConnect. False when a write failed.
bool SaveConnectionChoice(const ConnectionChoice& choice);
