#include "core/load_options.h"

#include "core/app_record.h"
#include "core/settings.h"

namespace {

constexpr const char kDefaultUserAgent[] = "Mozilla/4.0 [en] (Corvelle)";
constexpr const char kDefaultResolveIP[] =
    "(*.yahoo.com),http://(*.geocities.com),(*.yimg.com),http://(*.corvelle.net)";
constexpr const char kDefaultPMMsg[] =
    "* My SPAM block is active *\n"
    "Please start your PM with the word\n"
    "T R U V E X\n"
    "written without the spaces,\n"
    "or it will be ignored.";

bool g_textsReady = false;

void SetDefaultTexts(AppRecord& app) {
  app.resolveIP = kDefaultResolveIP;
  app.nameBeep = "%NAME%";
  app.pmKey = "TRUVEX";
  app.pmMsg = kDefaultPMMsg;
  app.logFile = "CRVLLOG.TXT";
  app.proxy.httpHost.Clear();
  app.proxy.httpUser.Clear();
  app.proxy.httpPass.Clear();
  app.proxy.sockHost.Clear();
  app.proxy.sockUser = "anonymous";
  app.proxy.sockPass.Clear();
}

// Every numeric [Options] key except those read earlier in the start-up order.
void ReadNumericOptions(Options& o) {
#define OPTION(key, def) ReadOption(#key, o.key);
#include "core/options.def"
#undef OPTION
  if (o.Depth > 8) o.Depth = 8;
  if (o.Mirror < 0 || o.Mirror > 2) o.Mirror = 0;
}

template <typename Text>
void ReadText(const IniFile& ini, const char* key, Text& field) {
  field = ini.ReadString("Options", key, field, field.capacity());
}

}  // namespace

void ReadUserAgent() {
  AppRecord& app = App();
  app.userAgent = ReadIniString("Options", "UserAgent", app.userAgent, app.userAgent.capacity());
  if (app.userAgent.empty()) app.userAgent = kDefaultUserAgent;
}

void LoadOptions(bool start) {
  AppRecord& app = App();
  if (!start) {
    SetDefaultTexts(app);
    g_textsReady = false;
    return;
  }
  if (!g_textsReady) {
    SetDefaultTexts(app);
    g_textsReady = true;
  }
  IniFile ini = MainIni();
  ReadNumericOptions(app.options);
  ReadText(ini, "ResolveIP", app.resolveIP);
  ReadText(ini, "NameBeep", app.nameBeep);
  app.pmKey = ini.ReadEscaped("Options", "PMKey", app.pmKey, app.pmKey.capacity());
  app.pmMsg = ini.ReadEscaped("Options", "PMMsg", app.pmMsg, app.pmMsg.capacity());
  app.logFile = ini.ReadLegacyEscaped("Options", "LogFile", app.logFile, app.logFile.capacity());
  ReadText(ini, "TextDir", app.textDir);
  ReadText(ini, "WaveDir", app.waveDir);
  ReadText(ini, "XferDir", app.xferDir);
  ReadText(ini, "AuthHost", app.authHost);
  ReadText(ini, "GrpIgnList", app.grpIgnList);
  ReadText(ini, "PlayNam", app.playNam);
  ReadText(ini, "BlendName", app.blendName);
  ReadUserAgent();

  LoadProxySettings(app.proxy);

  app.debugFlags = ini.ReadInt("Debug", "Flags", app.debugFlags);
  app.debugOctal = ini.ReadInt("Debug", "Octal", app.debugOctal);
  app.debugScroll = ini.ReadInt("Debug", "Scroll", app.debugScroll);
  app.ttsTriggers = ini.ReadInt("TTS", "Triggers", app.ttsTriggers);
  app.ttsDfltSpeed = ini.ReadInt("TTS", "DfltSpeed", app.ttsDfltSpeed);
  app.ttsFastSpeed = ini.ReadInt("TTS", "FastSpeed", app.ttsFastSpeed);
  app.ttsSpeaking = ini.ReadInt("TTS", "Speaking", app.ttsSpeaking);
}
