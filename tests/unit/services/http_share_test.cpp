// The settings, the shared file list and the listing, against real files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "services/http_file_list.h"
#include "services/http_pages.h"
#include "services/http_settings.h"
#include "services/http_text.h"
#include "services/http_window_rules.h"
#include "net/local_address.h"
#include "tests/support/temp_dir.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Root folders in the settings end with this separator, so paths passed to Build use it.
std::string Separator() {
#ifdef _WIN32
  return "\\";
#else
  return "/";
#endif
}

// On Windows the file is written and given the hidden attribute. Elsewhere it is written with a
// leading dot, so "secret.txt" becomes ".secret.txt".
void MakeHidden(const TempDir& dir, const std::string& name) {
#ifdef _WIN32
  dir.Write(name, "hidden");
  SetFileAttributesA(dir.File(name).c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
  dir.Write("." + name, "hidden");
#endif
}

// Passed to Build as the go-on check, so the scan always runs to its end.
bool Always() { return true; }

TEST(HttpSettings, ReadWithDefaultsLimitsAndTheCredential) {
  TempDir dir;
  IniFile ini(dir.File("T.INI"));
  // An INI file that does not exist yet gives the defaults.
  http::HttpSettings fresh = http::ReadHttpSettings(ini);
  EXPECT_EQ(fresh, http::HttpSettings());
  EXPECT_EQ(fresh.port, 8001u);
  EXPECT_EQ(fresh.refreshSeconds, 30u);
  EXPECT_EQ(http::Credential(fresh), "");
  EXPECT_EQ(http::ServerBits(fresh), 0x1u);

  // Each row pairs a key's text with a check. Hex text is read as a number, so 0x50 gives port 80,
  // while 0 and 0x10000 fall back to 8001. A root without a trailing separator gets a backslash,
  // and an empty root stays empty. A 70-character name is cut to 64, and a refresh time of 0 is
  // kept.
  struct Row {
    const char* key;
    std::string value;
    std::function<void(const http::HttpSettings&)> check;
  } rows[] = {
      {"Port", "0x50", [](const http::HttpSettings& s) { EXPECT_EQ(s.port, 80u); }},
      {"Port", "0", [](const http::HttpSettings& s) { EXPECT_EQ(s.port, 8001u); }},
      {"Port", "0x10000", [](const http::HttpSettings& s) { EXPECT_EQ(s.port, 8001u); }},
      {"Root", "C:\\share", [](const http::HttpSettings& s) { EXPECT_EQ(s.root, "C:\\share\\"); }},
      {"Root", "C:/share/", [](const http::HttpSettings& s) { EXPECT_EQ(s.root, "C:/share/"); }},
      {"Root", "", [](const http::HttpSettings& s) { EXPECT_EQ(s.root, ""); }},
      {"Name", std::string(70, 'n'), [](const http::HttpSettings& s) { EXPECT_EQ(s.name, std::string(64, 'n')); }},
      {"Access", "0x1", [](const http::HttpSettings& s) { EXPECT_TRUE(s.access); }},
      {"Time", "0x0", [](const http::HttpSettings& s) { EXPECT_EQ(s.refreshSeconds, 0u); }},
  };
  // Each row writes one key, checks what is read back and deletes the key, so every row starts
  // from the defaults and shows only its own effect.
  for (const Row& row : rows) {
    ini.WriteString("Http", row.key, row.value.c_str());
    row.check(http::ReadHttpSettings(ini));
    ini.DeleteKey("Http", row.key);
  }

  http::HttpSettings s;
  s.access = s.list = s.ask = s.isPublic = true;
  s.port = 8080;
  s.root = "C:\\share\\";
  s.webcam = "C:\\cam\\pic.jpg";
  s.name = "bob";
  s.pass = "s3cret";
  // Writing and reading back gives equal settings, so every field survives the round trip.
  ASSERT_TRUE(http::WriteHttpSettings(ini, s));
  EXPECT_EQ(http::ReadHttpSettings(ini), s);
  EXPECT_EQ(http::Credential(s), "Ym1uVvVuU4AzxX==");
  // With all four flags set the bits are 0xF, against 0x1 for the defaults.
  EXPECT_EQ(http::ServerBits(s), 0xFu);
  s.name.clear();
  EXPECT_EQ(http::Credential(s), "OnMzY3JldA==");  // a password alone is asked too
  // Valid ports run from 1 to 65535.
  for (int64_t port : {0LL, -1LL, 65536LL}) EXPECT_FALSE(http::IsValidPort(port));
  for (int64_t port : {1LL, 80LL, 65535LL}) EXPECT_TRUE(http::IsValidPort(port));
}

TEST(HttpFileList, TopLevelFilesOnlyWithoutHiddenOrExcludedOnes) {
  TempDir dir;
  dir.Write("a.txt", "12345");
  dir.Write("B.JPG", "123");
  dir.Write("link.LNK", "x");
  dir.Write("page.url", "x");
  dir.Write("dial.dun", "x");
  dir.Write("pass.Pwl", "x");
  dir.Write("lnk.txt", "x");
  // The hidden file must not be listed.
  MakeHidden(dir, "secret.txt");
  // The file inside this subfolder is not listed, because only the root's top level is scanned.
  std::filesystem::create_directory(dir.File("folder"));
  dir.Write("folder" + Separator() + "inner.txt", "x");
  TempDir outside;
  // The picture lies outside the root but is still listed, under the name WebcamName gives it.
  const std::string webcam = outside.Write("cam.jpg", "JFIF");

  http::SharedFiles files = http::SharedFiles::Build(dir.Path() + Separator(), webcam, Always);
  std::vector<std::string> names;
  for (const http::SharedFile& f : files.Rows()) names.push_back(f.name);
  std::string camName = http::WebcamName(webcam);
  // The files ending in .LNK, .url, .dun and .Pwl are excluded whatever their case. lnk.txt stays,
  // since only the extension counts.
  std::vector<std::string> expected = {"a.txt", "B.JPG", "lnk.txt", camName};
  // Rows come sorted without regard to case, so the expectation is sorted the same way.
  std::sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) { return http::LessNoCase(x, y); });
  EXPECT_EQ(names, expected);
  // Find ignores case.
  ASSERT_NE(files.Find("A.TXT"), nullptr);
  EXPECT_EQ(files.Find("A.TXT")->path, dir.Path() + Separator() + "a.txt");
  EXPECT_EQ(files.Find("a.txt")->size, 5u);
  ASSERT_NE(files.Find(camName), nullptr);
  EXPECT_TRUE(files.Find(camName)->webcamPicture);
  EXPECT_EQ(files.Find(camName)->path, webcam);
  EXPECT_EQ(camName.find('\\'), std::string::npos);
  // 13 is the 5 bytes of a.txt, 3 of B.JPG, 1 of lnk.txt and 4 of the picture.
  EXPECT_EQ(files.TotalSize(), 13u);
}

TEST(HttpFileList, EmptyRootSharesOnlyThePictureAndAStoppedScanStops) {
  TempDir dir;
  dir.Write("a.txt", "1");
  const std::string webcam = dir.Write("cam.jpg", "JFIF");
  // The working folder holds files too; an empty root must not share it.
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::current_path()));
  // An empty root lists nothing from the working folder; only the picture is added.
  http::SharedFiles onlyPicture = http::SharedFiles::Build("", webcam, Always);
  ASSERT_EQ(onlyPicture.Rows().size(), 1u);
  EXPECT_TRUE(onlyPicture.Rows()[0].webcamPicture);
  EXPECT_TRUE(http::SharedFiles::Build("", "", Always).Rows().empty());
  // A picture path whose file does not exist adds no row.
  EXPECT_TRUE(http::SharedFiles::Build("", dir.File("missing.jpg"), Always).Rows().empty());
  // A root that does not exist yields no rows.
  EXPECT_TRUE(http::SharedFiles::Build(std::string(255, 'x') + Separator(), "", Always).Rows().empty());
  // When the go-on check returns false the scan stops, and even the picture is left out.
  EXPECT_TRUE(http::SharedFiles::Build(dir.Path() + Separator(), webcam, [] { return false; }).Rows().empty());
}

TEST(HttpFileList, OneRowPerNameWithoutRegardToCase) {
  http::SharedFiles files;
  // Add keeps the first of two names that are equal without regard to case. "ZED.TXT" is dropped,
  // and Zed.txt keeps path "1".
  files.Add({"Zed.txt", "1", 1, false});
  files.Add({"alpha.txt", "2", 2, false});
  files.Add({"ZED.TXT", "3", 3, false});
  files.Add({"beta.txt", "4", 4, false});
  ASSERT_EQ(files.Rows().size(), 3u);
  // Rows are ordered without regard to case: alpha.txt, beta.txt, Zed.txt.
  EXPECT_EQ(files.Rows()[0].name, "alpha.txt");
  EXPECT_EQ(files.Rows()[2].name, "Zed.txt");
  EXPECT_EQ(files.Find("zed.TXT")->path, "1");
  // Find needs the whole name, and an empty name finds nothing.
  EXPECT_EQ(files.Find("zed"), nullptr);
  EXPECT_EQ(files.Find(""), nullptr);
}

TEST(HttpPages, ListingOfTheFiles) {
  http::SharedFiles files;
  files.Add({"a&b <c>.txt", "p", 1234567, false});
  files.Add({"big.zip", "p", 12345678901234ULL, false});
  files.Add({"C:/cam/pic.jpg", "p", 7, true});
  // Names are HTML-escaped in the text and URL-encoded in the link, where a space becomes "+" and
  // "/" stays as it is. Sizes fill a 12-character column with commas, and a longer size such as
  // 12,345,678,901,234 is cut to "12,345,678,9". The total, 1,234,567 + 12,345,678,901,234 + 7 =
  // 12,345,680,135,808, is not cut.
  EXPECT_EQ(http::ListingBody(files, "al<i>ce"),
            "<html><head><title>al&lt;i&gt;ce's Directory Listing</title></head><body><h1>al&lt;i&gt;ce's Directory "
            "Listing</h1><hr><pre>\r\n"
            "   1,234,567 <a href=\"a%26b+%3Cc%3E.txt\">a&amp;b &lt;c&gt;.txt</a>\r\n"
            "12,345,678,9 <a href=\"big.zip\">big.zip</a>\r\n"
            "           7 <a href=\"C%3A/cam/pic.jpg\">C:/cam/pic.jpg</a>\r\n"
            "</pre>\r\n<hr>\r\n12,345,680,135,808 bytes in 3 files\r\n<hr>\r\n"
            "<p><small><i>Powered by <a href=\"http://www.corvelle.net/\">Corvelle</a></i></small></p>\r\n</body></html>");
}

}  // namespace

namespace {

TEST(HttpWindowRules, PortFieldAndAddresses) {
  struct Row {
    const char* text;
    std::optional<uint32_t> port;
  } rows[] = {{"80", 80u}, {"8001", 8001u}, {"65535", 65535u}, {"1", 1u}, {"0", std::nullopt},
              {"65536", std::nullopt}, {"", std::nullopt}, {"80a", std::nullopt}, {"-1", std::nullopt},
              {"99999999999", std::nullopt}, {" 80", std::nullopt}};
  // Only plain digits in the range 1 to 65535 pass. An empty field, a sign, a leading space, a
  // trailing letter or a number too large gives nullopt.
  for (const Row& row : rows) EXPECT_EQ(http::PortField(row.text), row.port) << row.text;
  // Port 80 is left out of the address; other ports follow a colon.
  EXPECT_EQ(http::SiteAddress("1.2.3.4", 80), "http://1.2.3.4/");
  EXPECT_EQ(http::WebcamAddress("1.2.3.4", 8001), "http://1.2.3.4:8001/MYWEBCAM.HTML");
  EXPECT_EQ(http::WebAddressCaption(2), "&My Web Address 2");
  EXPECT_EQ(http::BookmarkName("alice"), "alice's Web page");
}

TEST(HttpPresence, TheServersAddressWhileItIsOn) {
  http::HttpSettings s;
  s.port = 8080;
  s.list = true;
  // With access off the presence gives no address, even with a port and the list flag set.
  SetHttpPresence(http::Presence(s));
  EXPECT_EQ(HttpServerAddress(), "");
  s.access = true;
  SetHttpPresence(http::Presence(s));
  // With access and the list flag on, the bits are 0x5.
  EXPECT_EQ(CurrentHttpPresence().bits, 0x5u);
  EXPECT_EQ(HttpServerPort(), 8080u);
  EXPECT_EQ(HttpServerAddress(), LocalAddress().text + ":8080");
  s.port = 80;
  SetHttpPresence(http::Presence(s));
  // Port 80 drops the ":port" suffix.
  EXPECT_EQ(HttpServerAddress(), LocalAddress().text);
  // The empty presence is set again so later tests do not see this server.
  SetHttpPresence({});
}

}  // namespace
