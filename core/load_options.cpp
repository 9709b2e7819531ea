#include "core/load_options.h"

#include "core/app_record.h"
#include "core/display.h"
#include "core/settings.h"
#include "core/shared_settings.h"

namespace {

// Keeps a value read from the file inside the range its users can handle, so
// that a hand-edited or damaged file can neither hide a window for good nor
// feed a negative shift or count to later code.
void Clamp(AtomicInt& field, int32_t low, int32_t high) {
  if (field < low) field = low;
  if (field > high) field = high;
}

// A value outside [low, high] takes `fallback`.
void Replace(AtomicInt& field, int32_t low, int32_t high, int32_t fallback) {
  if (field < low || field > high) field = fallback;
}

void ApplyRanges(Options& o) {
  Clamp(o.Depth, 0, 8);           // colour depth in bits
  Clamp(o.Zoom, kZoomMin, kZoomMax);  // the display's zoom numerator over 64
  Clamp(o.FontMin, 6, 30);        // sizes of incoming fonts
  Clamp(o.FontMax, 6, 30);
  Clamp(o.LineSpace, 0, 16);      // pixels between the panes
  Clamp(o.InPtSize, 8, 24);       // the input line's font size
  Clamp(o.GrpIgnDays, 0, 999);
  Clamp(o.MakeMaxU, 1, 99);       // user limit of a new room
  Replace(o.Mirror, 0, 2, 0);     // one of three update mirrors
  Replace(o.ColorScheme, 0, 2, 2);  // 3 and above (and, unsigned, any negative) is the last scheme
  Replace(o.LaySeq, 5349, 22737, 22737);  // five pane numbers, octal 12345 .. 54321
}

// Every numeric [Options] key, also those read earlier in the start-up order.
void ReadNumericOptions(Options& o) {
#define OPTION(key, def) ReadOption(#key, o.key);
#include "core/options.def"
#undef OPTION
  ApplyRanges(o);
}

template <typename Text>
void ReadText(const IniFile& ini, const char* section, const char* key, TextForm form, Text& field) {
  const std::string current = field.str();
  const size_t capacity = field.capacity();
  switch (form) {
    case TextForm::Plain: field = ini.ReadString(section, key, current, capacity); break;
    case TextForm::Escaped: field = ini.ReadEscaped(section, key, current, capacity); break;
    case TextForm::LegacyEscaped: field = ini.ReadLegacyEscaped(section, key, current, capacity); break;
  }
}

void ReadOptionTexts(const IniFile& ini, AppRecord& app) {
#define OPTION_TEXT(field, section, key, capacity, def, form) ReadText(ini, section, key, TextForm::form, app.field);
#include "core/option_texts.def"
#undef OPTION_TEXT
}

void RestoreDefaults(AppRecord& app) {
#define OPTION_TEXT(field, section, key, capacity, def, form) app.field = def;
#include "core/option_texts.def"
#undef OPTION_TEXT
  StoreProxySettings(ProxySettings{});
}

void ReadDebugAndSpeech(const IniFile& ini, AppRecord& app) {
  app.debugFlags = ini.ReadInt("Debug", "Flags", app.debugFlags);
  app.debugOctal = ini.ReadInt("Debug", "Octal", app.debugOctal);
  app.debugScroll = ini.ReadInt("Debug", "Scroll", app.debugScroll);
  app.ttsDfltSpeed = ini.ReadInt("TTS", "DfltSpeed", app.ttsDfltSpeed);
  app.ttsFastSpeed = ini.ReadInt("TTS", "FastSpeed", app.ttsFastSpeed);
  if (app.ttsFastSpeed < app.ttsDfltSpeed) app.ttsFastSpeed = app.ttsDfltSpeed.load();
  // Speech is off at start-up even when it was on when the options were saved.
  app.ttsSpeaking = ini.ReadInt("TTS", "Speaking", app.ttsSpeaking) & ~1;
}

}  // namespace

void ReadUserAgent() {
  AppRecord& app = App();
  std::string agent = ReadIniString("Options", "UserAgent", app.userAgent.str(), app.userAgent.capacity());
  app.userAgent = agent.empty() ? std::string_view(AppRecord::kDefaultUserAgent) : std::string_view(agent);
}

void LoadOptions(bool start) {
  AppRecord& app = App();
  if (!start) {
    RestoreDefaults(app);
    return;
  }
  IniFile ini = MainIni();
  ReadNumericOptions(app.options);
  ReadOptionTexts(ini, app);
  ReadUserAgent();

  // Workers read the proxy record under its lock: read into a copy, then store.
  ProxySettings proxy = ProxySnapshot();
  LoadProxySettings(proxy);
  StoreProxySettings(proxy);

  ReadDebugAndSpeech(ini, app);
}
