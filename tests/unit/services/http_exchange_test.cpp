/*
 * Drives http::AnswerRequest end to end against a share of three listed files and the in-memory
 * surroundings. Each test sends a raw request head through Ask, with a busy flag and a fixed peer
 * address. The tests then check status lines, whole answer texts, the paths the engine touched,
 * the per-file question, open retries and the webcam page. StatusOf cuts off the first line so
 * that tables can compare statuses alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "exchange_fixture.h"
#include "services/http_pages.h"

namespace {

using http::Answer;
using platform::OpenFailure;

constexpr char kRoot[] = "C:\\share\\";
constexpr char kWebcam[] = "C:\\cam\\pic.JPG";

class Exchange : public ::testing::Test {
 protected:
  Exchange() {
    share.settings.root = kRoot;
    share.files.Add({"a.txt", std::string(kRoot) + "a.txt", 5, false});
    share.files.Add({"My File.html", std::string(kRoot) + "My File.html", 4, false});
    share.files.Add({"Pic.JPEG", std::string(kRoot) + "Pic.JPEG", 3, false});
    s.files[std::string(kRoot) + "a.txt"] = {"hello"};
    s.files[std::string(kRoot) + "My File.html"] = {"<p/>"};
    s.files[std::string(kRoot) + "Pic.JPEG"] = {"jpg"};
  }
  // The webcam row's listed name is its path with forward slashes, and its last flag is true.
  // Requests reach it by that spelling, URL-encoded.
  void WithWebcam() {
    share.settings.webcam = kWebcam;
    share.files.Add({"C:/cam/pic.JPG", kWebcam, 4, true});
    s.files[kWebcam] = {"JFIF"};
  }
  Answer Ask(const std::string& head, bool busy = false) {
    return http::AnswerRequest(head, share, busy, "10.0.0.9", s);
  }
  http::ServerShare share;
  FakeSurroundings s;
};

// Returns the whole text when there is no CRLF.
std::string StatusOf(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// Name matching ignores case. "%20", "+" and a raw space all reach "My File.html", and the query
// is dropped. The root is refused while listing is off. Recognised but unsupported methods give
// 501, while an unknown method or a target without a leading slash gives 400. A 300-character name
// gives 414.
TEST_F(Exchange, EveryStatusOfTheServer) {
  struct Row {
    std::string head;
    const char* status;
  } rows[] = {
      {"GET /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /A.TXT HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /My%20File.html HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /My+File.html HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /My File.html HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /a.txt?x=1 HTTP/1.0\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /b.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 404 Not Found"},
      {"GET / HTTP/1.0\r\n\r\n", "HTTP/1.0 403 Directory access denied"},
      {"POST /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented"},
      {"PUT /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented"},
      {"TRACE / HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented"},
      {"OPTIONS * HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented"},
      {"BREW /pot HTTP/1.0\r\n\r\n", "HTTP/1.0 400 Bad Request"},
      {"GET a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 400 Bad Request"},
      {"GET /" + std::string(300, 'x') + " HTTP/1.0\r\n\r\n", "HTTP/1.0 414 Request-URI Too Long"},
  };
  for (const Row& row : rows) {
    Answer answer = Ask(row.head);
    EXPECT_EQ(StatusOf(answer.text), row.status) << row.head;
  }
}

TEST_F(Exchange, FileIsSentWithItsHeadOrHeadAlone) {
  Answer get = Ask("GET /a.txt HTTP/1.0\r\n\r\n");
  // Last-Modified is one hour before Date because the fixture dates every file at now minus 3600
  // s. The length is the file's 5 bytes, and the type follows the extension.
  EXPECT_EQ(Sent(get),
            "HTTP/1.0 200 OK\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nLast-Modified: Sun, 6 Nov 1994 07:49:37 GMT\r\n"
            "Content-Length: 5\r\nContent-Type: text/plain\r\nServer: Corvelle\r\n\r\nhello");
  EXPECT_EQ(get.fileName, "C:\\share\\a.txt");
  Answer head = Ask("HEAD /a.txt HTTP/1.0\r\n\r\n");
  // A HEAD answer carries exactly the GET answer's head and no file. A request without a version
  // gets the bare body.
  EXPECT_EQ(Sent(head), get.text);
  EXPECT_FALSE(head.file);
  Answer simple = Ask("GET /a.txt\r\n\r\n");
  EXPECT_EQ(Sent(simple), "hello");
  EXPECT_EQ(StatusOf(Ask("GET /Pic.jpeg HTTP/1.0\r\n\r\n").text), "HTTP/1.0 200 OK");
  EXPECT_NE(Ask("GET /Pic.jpeg HTTP/1.0\r\n\r\n").text.find("Content-Type: image/jpeg\r\n"), std::string::npos);
}

TEST_F(Exchange, ErrorAnswersInEachForm) {
  // The full form has the status line, Date, type, server, a blank line and an HTML body. HEAD
  // drops the body. A versionless request gets only Date, Server and a Status line.
  EXPECT_EQ(Ask("GET /nope HTTP/1.0\r\n\r\n").text,
            "HTTP/1.0 404 Not Found\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nContent-Type: text/html\r\n"
            "Server: Corvelle\r\n\r\n<head><title>404 Not Found</title></head>\r\n<body>\r\n<h1>404 Not Found</h1>\r\n"
            "</body></html>");
  EXPECT_EQ(Ask("HEAD /nope HTTP/1.0\r\n\r\n").text,
            "HTTP/1.0 404 Not Found\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nContent-Type: text/html\r\n"
            "Server: Corvelle\r\n\r\n");
  EXPECT_EQ(Ask("GET /nope\r\n\r\n").text, "Date: Sun, 6 Nov 1994 08:49:37 GMT\r\nServer: Corvelle\r\nStatus: 404 Not Found\r\n");
  // Busy is checked before the root refusal: this same request would otherwise be 403. It adds
  // Retry-After: 60 and a retry sentence.
  EXPECT_EQ(Ask("GET / HTTP/1.0\r\n\r\n", true).text,
            "HTTP/1.0 503 Service Unavailable\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nContent-Type: text/html\r\n"
            "Retry-After: 60\r\nServer: Corvelle\r\n\r\n<head><title>503 Service Unavailable</title></head>\r\n"
            "<body>\r\n<h1>503 Service Unavailable</h1>\r\nTry again in a minute.\r\n</body></html>");
  EXPECT_EQ(Ask("GET /\r\n\r\n", true).text,
            "Date: Sun, 6 Nov 1994 08:49:37 GMT\r\nServer: Corvelle\r\nStatus: 503 Service Unavailable\r\n"
            "Try again in a minute.\r\n");
  EXPECT_EQ(s.logs.back(), "HTTP/1.0 503 Service Unavailable Creating file list");
}

TEST_F(Exchange, PasswordIsAskedBeforeAnythingElseIsLookedAt) {
  share.settings.name = "bob";
  share.settings.pass = "s3cret";
  // The header value must match the stored credential character for character.
  share.credential = http::Credential(share.settings);  // Ym9iOnMzY3JldA==
  struct Row {
    const char* head;
    const char* status;
  } rows[] = {
      {"GET /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 401 Authorization required"},
      {"GET /a.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOnMzY3JldA==\r\n\r\n", "HTTP/1.0 200 OK"},
      {"GET /a.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOnMzY3JldA\r\n\r\n", "HTTP/1.0 401 Authorization required"},
      {"GET /a.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOnMzY3JldA== \r\n\r\n", "HTTP/1.0 401 Authorization required"},
      {"GET /a.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOnNlY3JldA==\r\n\r\n", "HTTP/1.0 401 Authorization required"},
      {"GET /nope HTTP/1.0\r\n\r\n", "HTTP/1.0 401 Authorization required"},
      {"POST /a.txt HTTP/1.0\r\n\r\n", "HTTP/1.0 501 Not Implemented"},
  };
  // A truncated value, a trailing space or another value is each refused. An unlisted name still
  // gets 401, so authorization comes before the lookup. POST still gets 501, so the method is
  // checked first.
  for (const Row& row : rows) EXPECT_EQ(StatusOf(Ask(row.head).text), row.status) << row.head;
  std::string denied = Ask("GET /a.txt HTTP/1.0\r\n\r\n").text;
  // The realm is the login name from the surroundings.
  EXPECT_NE(denied.find("WWW-Authenticate: Basic realm=\"alice\"\r\n"), std::string::npos);
  s.touched.clear();
  Ask("GET /a.txt HTTP/1.0\r\nAuthorization: Basic d3Jvbmc=\r\n\r\n");
  // A wrong credential is refused before any path is looked at or opened.
  EXPECT_TRUE(s.touched.empty());
}

TEST_F(Exchange, RootIsTheIndexTheListingOrRefused) {
  EXPECT_EQ(StatusOf(Ask("GET / HTTP/1.0\r\n\r\n").text), "HTTP/1.0 403 Directory access denied");
  share.settings.list = true;
  Answer listing = Ask("GET / HTTP/1.0\r\n\r\n");
  EXPECT_EQ(listing.text.substr(0, listing.text.find("\r\n\r\n") + 4),
            "HTTP/1.0 200 OK\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nContent-Type: text/html\r\nServer: Corvelle\r\n\r\n");
  // Each listing row right-aligns the size in 12 characters. Its link spells a space as "+", and
  // the footer sums 5 + 4 + 3 = 12 bytes over the 3 files.
  EXPECT_NE(listing.text.find("           5 <a href=\"a.txt\">a.txt</a>\r\n"), std::string::npos);
  EXPECT_NE(listing.text.find("<a href=\"My+File.html\">My File.html</a>"), std::string::npos);
  EXPECT_NE(listing.text.find("12 bytes in 3 files"), std::string::npos);
  EXPECT_EQ(s.logs.back(), "Directory listing");
  Answer headOnly = Ask("HEAD / HTTP/1.0\r\n\r\n");
  EXPECT_EQ(headOnly.text.find("<html>"), std::string::npos);

  // Once an index.html is listed, the root serves that file instead of the listing.
  share.files.Add({"index.html", std::string(kRoot) + "index.html", 6, false});
  s.files[std::string(kRoot) + "index.html"] = {"<html>"};
  Answer index = Ask("GET / HTTP/1.0\r\n\r\n");
  EXPECT_TRUE(Sent(index).ends_with("\r\n\r\n<html>"));
  EXPECT_EQ(index.fileName, "C:\\share\\index.html");
}

TEST_F(Exchange, PerFileQuestionDecides) {
  share.settings.ask = true;
  // Answers are used in order: false gives 403 Permission Denied, then true serves the file. Each
  // question names the peer and the full path.
  s.answers = {false, true};
  EXPECT_EQ(StatusOf(Ask("GET /a.txt HTTP/1.0\r\n\r\n").text), "HTTP/1.0 403 Permission Denied");
  EXPECT_EQ(StatusOf(Ask("GET /a.txt HTTP/1.0\r\n\r\n").text), "HTTP/1.0 200 OK");
  ASSERT_EQ(s.questions.size(), 2u);
  EXPECT_EQ(s.questions[0], "Request from 10.0.0.9\n\nC:\\share\\a.txt");
  // A name that is not on the list is refused without a question.
  EXPECT_EQ(StatusOf(Ask("GET /b.txt HTTP/1.0\r\n\r\n").text), "HTTP/1.0 404 Not Found");
  EXPECT_EQ(s.questions.size(), 2u);
}

TEST_F(Exchange, OpenFailuresAreRetriedThenReported) {
  struct Row {
    std::deque<OpenFailure> failures;
    const char* status;
    int pauses;
  } rows[] = {
      {{OpenFailure::SharingViolation, OpenFailure::SharingViolation}, "HTTP/1.0 200 OK", 2},
      {std::deque<OpenFailure>(6, OpenFailure::SharingViolation), "HTTP/1.0 409 Conflict", 5},
      {std::deque<OpenFailure>(6, OpenFailure::NotFound), "HTTP/1.0 404 File Not Found", 5},
      {std::deque<OpenFailure>(6, OpenFailure::AccessDenied), "HTTP/1.0 403 Access Denied", 5},
      {std::deque<OpenFailure>(6, OpenFailure::Other), "HTTP/1.0 500 Internal Server Error", 5},
  };
  // Pauses are reset for each row, and each row's failures replace the queue. Two sharing
  // violations give 200 after 2 pauses. Six failures give 5 pauses, so six opens are tried before
  // the last failure's kind is mapped to a status.
  for (Row& row : rows) {
    s.pauses = 0;
    s.files[std::string(kRoot) + "a.txt"].failures = row.failures;
    EXPECT_EQ(StatusOf(Ask("GET /a.txt HTTP/1.0\r\n\r\n").text), row.status);
    EXPECT_EQ(s.pauses, row.pauses);
  }
  // A file marked hidden is refused with "File not found", spelt in lower case unlike the
  // open-failure status.
  s.files[std::string(kRoot) + "a.txt"] = {"hello", true};
  EXPECT_EQ(StatusOf(Ask("GET /a.txt HTTP/1.0\r\n\r\n").text), "HTTP/1.0 404 File not found");
}

TEST_F(Exchange, WebcamPictureAndPage) {
  // Without a webcam set, the page name is just an unlisted name.
  EXPECT_EQ(StatusOf(Ask("GET /MYWEBCAM.HTML HTTP/1.0\r\n\r\n").text), "HTTP/1.0 404 Not Found");
  WithWebcam();
  share.settings.refreshSeconds = 30;
  Answer picture = Ask("GET /C%3A/cam/pic.JPG HTTP/1.0\r\n\r\n");
  // With a refresh of 30 s, the picture expires 29 s after Date, while the page below expires 30 s
  // after.
  EXPECT_EQ(Sent(picture),
            "HTTP/1.0 200 OK\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nLast-Modified: Sun, 6 Nov 1994 07:49:37 GMT\r\n"
            "Expires: Sun, 6 Nov 1994 08:50:06 GMT\r\nContent-Length: 4\r\nContent-Type: image/jpeg\r\n"
            "Server: Corvelle\r\n\r\nJFIF");
  EXPECT_EQ(StatusOf(Ask("GET /c:/CAM/PIC.jpg HTTP/1.0\r\n\r\n").text), "HTTP/1.0 200 OK");
  // Slashes match regardless of case, but a backslash spelling is not the listed name.
  EXPECT_EQ(StatusOf(Ask("GET /C:\\cam\\pic.JPG HTTP/1.0\r\n\r\n").text), "HTTP/1.0 404 Not Found");

  Answer page = Ask("GET /mywebcam.html HTTP/1.0\r\n\r\n");
  const std::string head = page.text.substr(0, page.text.find("\r\n\r\n") + 4);
  const std::string body = page.text.substr(head.size());
  // Content-Length is the generated body's size. The Refresh link carries the fake random number
  // in hex after "r", and the picture link carries it without the "r".
  EXPECT_EQ(head, "HTTP/1.0 200 OK\r\nDate: Sun, 6 Nov 1994 08:49:37 GMT\r\nLast-Modified: Sun, 6 Nov 1994 07:49:37 GMT\r\n"
                  "Expires: Sun, 6 Nov 1994 08:50:07 GMT\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nContent-Type: text/html\r\nRefresh: 30; URL=MYWEBCAM.HTML?rBEEF\r\nServer: Corvelle\r\n\r\n");
  for (const char* part : {"<title>Corvelle WebCam</title>", "<h1>alice's Web Cam</h1>",
                           "<a href=\"MYWEBCAM.HTML?BEEF\"><img src=\"C%3A/cam/pic.JPG\" border=\"10\"></a>",
                           "my caption", "This image refreshes every 30 seconds or You can click the picture to refresh.",
                           "Sun, 6 Nov 1994 08:49:37 GMT", "Powered by <a href=\"http://www.corvelle.net/\">Corvelle</a>"})
    EXPECT_NE(body.find(part), std::string::npos) << part;

  Answer headOnly = Ask("HEAD /MYWEBCAM.HTML HTTP/1.0\r\n\r\n");
  // HEAD gives exactly the GET head.
  EXPECT_EQ(headOnly.text, head);
  share.settings.refreshSeconds = 0;
  Answer still = Ask("GET /MYWEBCAM.HTML HTTP/1.0\r\n\r\n");
  // A refresh of 0 drops both the Refresh header and the sentence about it.
  EXPECT_EQ(still.text.find("Refresh:"), std::string::npos);
  EXPECT_EQ(still.text.find("This image refreshes"), std::string::npos);

  // A file of that name in the folder is served instead of the page.
  share.files.Add({"MyWebCam.html", std::string(kRoot) + "MyWebCam.html", 3, false});
  s.files[std::string(kRoot) + "MyWebCam.html"] = {"own"};
  Answer own = Ask("GET /MYWEBCAM.HTML HTTP/1.0\r\n\r\n");
  EXPECT_TRUE(Sent(own).ends_with("\r\n\r\nown"));
}

// Every spelling that could name something outside the list: each is refused
// and no path but a listed one ever reaches the file system.
TEST_F(Exchange, NoTraversalSpellingReachesTheFileSystem) {
  // The webcam row adds an absolute, drive-lettered name that the spellings must also fail to
  // reach.
  WithWebcam();
  const char* spellings[] = {
      "/../a.txt", "/..%2Fa.txt", "/..%2fa.txt", "/%2E%2E/a.txt", "/%2e%2e%2fa.txt", "/..\\a.txt", "/..%5Ca.txt",
      "/%252E%252E%252Fa.txt", "/....//a.txt", "/.%2E/.%2E/windows/win.ini", "/a.txt/", "/a.txt%2F", "/./a.txt",
      "/%2E/a.txt", "/a.txt.", "/a.txt%2E", "/a.txt%20", "/A.TxT.", "/a.txt::$DATA", "/a.txt%3A%3A%24DATA",
      "/a.txt:stream", "/A~1.TXT", "/PROGRA~1", "/MYFILE~1.HTM", "/C:/share/a.txt", "/C:%5Cshare%5Ca.txt",
      "/c:\\share\\a.txt", "/\\\\server\\share\\a.txt", "/%5C%5Cserver%5Cshare%5Ca.txt", "//etc/passwd",
      "/\\windows\\win.ini", "/C:", "/C:%2F", "/a.txt%00.jpg", "/a.txt%00", "/%00", "/CON", "/NUL", "/aux.txt",
      "/share/a.txt", "/Z:/etc/passwd", "/%E0%80%AE%E0%80%AE/a.txt", "/%C0%AE%C0%AE/a.txt", "/a.t%78t%3F",
      "/C%3A/cam/../cam/pic.JPG", "/C%3A/cam/./pic.JPG", "/C%3A//cam/pic.JPG", "/C%3A/cam/pic.JPG.",
      "/C%3A/cam/pic.JPG::$DATA", "/C%3A%5Ccam%5Cpic.JPG", "/%20C%3A/cam/pic.JPG", "/C%3A/cam/PIC~1.JPG",
  };
  const std::set<std::string> listed = {"C:\\share\\a.txt", "C:\\share\\My File.html", "C:\\share\\Pic.JPEG", kWebcam};
  for (const char* spelling : spellings) {
    s.touched.clear();
    Answer answer = Ask(std::string("GET ") + spelling + " HTTP/1.0\r\n\r\n");
    const std::string status = StatusOf(answer.text);
    EXPECT_TRUE(status == "HTTP/1.0 404 Not Found" || status == "HTTP/1.0 400 Bad Request") << spelling << ": " << status;
    // gtest builds the message only on failure, that is only when touched is non-empty, so front()
    // is never called on an empty vector.
    EXPECT_TRUE(s.touched.empty()) << spelling << " reached " << s.touched.front();
  }
  // The listed names themselves, however spelt in case and encoding, open only their own rows.
  for (const char* good : {"/a.txt", "/%61.txt", "/A.TXT", "/My%20File.html", "/C%3a/CAM/pic.jpg"}) {
    s.touched.clear();
    EXPECT_EQ(StatusOf(Ask(std::string("GET ") + good + " HTTP/1.0\r\n\r\n").text), "HTTP/1.0 200 OK") << good;
    for (const std::string& path : s.touched) EXPECT_TRUE(listed.count(path)) << good << " reached " << path;
  }
}

TEST(HttpNames, RequestedNameIsCutThenDecoded) {
  struct Row {
    const char* target;
    std::string name;
  } rows[] = {
      {"/a.txt", "a.txt"},          {"/a+b.txt", "a b.txt"},        {"/a%2Bb.txt", "a+b.txt"},
      {"/a.txt?x", "a.txt"},        {"/a%3Fb", "a?b"},               {"/%2Fa", "/a"},
      {"//a", "/a"},                {"a", "a"},                      {"/", ""},
      {"/%zz", "%zz"},              {"/%00", std::string(1, '\0')},  {"/a%2", "a%2"},
  };
  // One leading slash is removed, so "//a" keeps "/a". The query is cut before decoding, so "%3F"
  // stays in the name. "+" becomes a space while "%2B" gives "+". Bad or incomplete escapes are
  // kept as written, and "%00" yields a NUL byte.
  for (const Row& row : rows) EXPECT_EQ(http::RequestedName(row.target), row.name) << row.target;
}

TEST(HttpNames, PlainFileNames) {
  // Leading or inner dots, a tilde and non-ASCII letters are all accepted.
  for (const char* good : {"a.txt", "My File.html", "x~1.txt", "..a", "a..b", ".profile", "-", "ü.txt"})
    EXPECT_TRUE(http::IsPlainFileName(good)) << good;
  const std::string bad[] = {"", ".", "..", "a/b", "a\\b", "C:", "a:b", "a.txt.", "a.txt ", "a*", "a?", "a\"", "a<",
                             "a>", "a|", std::string("a\0b", 3), "a\tb", "a\x7f", std::string(256, 'a')};
  // Refused: empty and dot-only names, either separator, colons, a trailing dot or space, reserved
  // characters, NUL, tab, 0x7F and a 256-character name.
  for (const std::string& name : bad) EXPECT_FALSE(http::IsPlainFileName(name)) << name;
}

}  // namespace
