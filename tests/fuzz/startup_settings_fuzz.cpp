// The settings read at start-up (ReadStartupSettings, which ends in
// LoadOptions) from any settings file. Every value that reading keeps inside
// a range is inside it, the times derived from the proxy settings are sound,
// and a second start-up from the file the first one left (after its
// migrations) reads the very same settings.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app_record.h"
#include "core/service_hosts.h"
#include "core/settings.h"
#include "core/shared_settings.h"
#include "core/startup_settings.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "protocol/http_client.h"
#include "tests/fuzz/settings_fuzz_support.h"

namespace {

struct Range {
  const char* name;
  int32_t value, low, high;
};

void CheckRanges(const AppRecord& app) {
  const Options& o = app.options;
  const Range ranges[] = {
      {"Depth", o.Depth, 0, 8},          {"Zoom", o.Zoom, 2, 4096},
      {"FontMin", o.FontMin, 6, 30},     {"FontMax", o.FontMax, 6, 30},
      {"LineSpace", o.LineSpace, 0, 16}, {"InPtSize", o.InPtSize, 8, 24},
      {"GrpIgnDays", o.GrpIgnDays, 0, 999}, {"MakeMaxU", o.MakeMaxU, 1, 99},
      {"Mirror", o.Mirror, 0, 2},        {"ColorScheme", o.ColorScheme, 0, 2},
      {"LaySeq", o.LaySeq, 5349, 22737}, {"Version", o.Version, kBuildNumber, kBuildNumber},
  };
  for (const Range& r : ranges)
    if (r.value < r.low || r.value > r.high) std::abort();
  ProxySettings proxy = ProxySnapshot();
  if (proxy.timeoutSeconds < 15 || proxy.nameEnab < 0) std::abort();
  if (HttpReplyTimeoutMs() < 15000) std::abort();
  if (app.ttsFastSpeed < app.ttsDfltSpeed || (app.ttsSpeaking & 1)) std::abort();
  if (!platform::IsKnownCodePage(app.codePage)) std::abort();
  if (app.chatServer == service::kGenericChatServer) std::abort();
}

// Everything a start-up reads, as text, to compare two start-ups.
std::vector<std::string> Snapshot(const AppRecord& app) {
  std::vector<std::string> values;
#define OPTION(key, def) values.push_back(#key "=" + std::to_string(app.options.key.load()));
#include "core/options.def"
#undef OPTION
#define OPTION_TEXT(field, section, key, capacity, def, form) values.push_back(key "=" + app.field.str());
#include "core/option_texts.def"
#undef OPTION_TEXT
  ProxySettings proxy = ProxySnapshot();
  for (const std::string& text : {app.chatName.str(), app.chatPassword.str(), app.chatServer.str(),
                                  app.currentRoom.str(), app.homeRoom.str(), app.userAgent.str(),
                                  app.roomServer.str(), proxy.httpHost.str(), proxy.httpUser.str(),
                                  proxy.httpPass.str(), proxy.sockHost.str(), proxy.sockUser.str(),
                                  proxy.sockPass.str(), proxy.authHeader})
    values.push_back(text);
  for (int32_t number : {proxy.httpEnab, proxy.httpPort, proxy.sockEnab, proxy.sockPort, proxy.sockAuth,
                         proxy.nameEnab, proxy.timeoutSeconds, app.debugFlags.load(), app.debugOctal.load(),
                         app.debugScroll.load(), app.ttsDfltSpeed.load(), app.ttsFastSpeed.load(),
                         app.ttsSpeaking.load(), app.updateAuto.load(), int32_t(app.codePage.load())})
    values.push_back(std::to_string(number));
  return values;
}

// A fresh record (the built-in defaults) and one start-up's reading.
std::vector<std::string> StartUp() {
  DestroyAppRecord();
  if (!CreateAppRecord()) std::abort();
  ReadStartupSettings();
  CheckRanges(App());
  return Snapshot(App());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartWithScratchSettingsOnce();
  if (!platform::WriteFileAtomic(IniPath(), std::string_view(reinterpret_cast<const char*>(data), size)))
    std::abort();
  std::vector<std::string> first = StartUp();
  if (StartUp() != first) std::abort();
  return 0;
}
