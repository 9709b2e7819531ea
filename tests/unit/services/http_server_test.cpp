// The server over real connections on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/addresses.h"
#include "net/workers.h"
#include "platform/sockets.h"
#include "services/http_server.h"
#include "services/window_question.h"
#include "tests/support/scripted_answers.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The loopback address is parsed once, and the dereference expects this literal to parse.
const uint32_t kLoopback = *ParseDottedAddress("127.0.0.1");

// Gets a port for the server: a throwaway loopback listener takes port 0, the port it was given is
// read, and the listener is closed so the server can bind that number.
uint16_t FreePort() {
  platform::Socket s = platform::OpenTcpSocket();
  platform::ListenSocket(s, kLoopback, 0, 1);
  uint16_t port = platform::SocketLocalPort(s);
  platform::CloseSocket(s);
  return port;
}

// Returns an open connection to the loopback port. When the connect fails, the socket is closed
// first and kNoSocket is returned, so callers only compare against kNoSocket.
platform::Socket Connect(uint16_t port) {
  platform::Socket s = platform::OpenTcpSocket();
  if (!platform::ConnectSocket(s, kLoopback, port)) {
    platform::CloseSocket(s);
    return platform::kNoSocket;
  }
  return s;
}

// Reads until the server closes (at most `waitMs`).
std::string ReadAll(platform::Socket s, int waitMs = 10000) {
  std::string got;
  char buffer[4096];
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  // Each pass waits up to 100 ms. The deadline or a negative wait result ends the loop, a zero
  // from the immediate re-check goes round again, and a receive of zero or fewer bytes ends it, so
  // the text gathered up to the server's close is returned.
  while (std::chrono::steady_clock::now() < end && platform::WaitSocketReadable(s, 100) >= 0) {
    if (platform::WaitSocketReadable(s, 0) == 0) continue;
    int n = platform::RecvOnce(s, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Sends the whole request in one send and returns everything read until the server closes. A
// failed connect returns the marker "<no connection>", which matches no expected status.
std::string Fetch(uint16_t port, const std::string& request) {
  platform::Socket s = Connect(port);
  if (s == platform::kNoSocket) return "<no connection>";
  platform::SendOnce(s, request.data(), static_cast<int>(request.size()));
  std::string answer = ReadAll(s);
  platform::CloseSocket(s);
  return answer;
}

// Takes the text before the first CRLF. When there is none, find gives npos and the whole answer
// comes back, so a version-less reply "hello" yields "hello".
std::string StatusOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// Polls every 10 ms until done() is true or the limit passes. It reports nothing, so callers check
// the condition again with an EXPECT afterwards.
void WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
}

// True when any log line contains the part anywhere in it.
bool LogHas(http::HttpServer& server, const std::string& part) {
  for (const std::string& line : server.Log().Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Root folders end with a separator, and the server's log lines and question texts join the root
// and a file name directly, so expectations are built the same way.
std::string Folder(const TempDir& dir) {
#ifdef _WIN32
  return dir.Path() + "\\";
#else
  return dir.Path() + "/";
#endif
}

// Each test gets a share folder holding a.txt, an outside folder holding secret.txt that must
// never be served, settings that turn the server on at a fresh port, and a server whose per-file
// question goes through questions.
class Server : public ::testing::Test {
 protected:
  // Socket startup runs once for the whole suite, and cleanup runs after its last test.
  static void SetUpTestSuite() { ASSERT_TRUE(platform::SocketsStartup(2, 2)); }
  static void TearDownTestSuite() { platform::SocketsCleanup(); }

  // server is the last member declared, so share, outside, questions and settings already exist
  // when it is built from hooks that reach questions through this.
  Server() : server(Hooks()) {
    share.Write("a.txt", "hello");
    outside.Write("secret.txt", "never");
    settings.access = true;
    settings.port = FreePort();
    settings.root = Folder(share);
  }
  // After Close the destructor waits until the server is no longer busy, so no server thread still
  // uses the folders or questions while the members are destroyed.
  ~Server() override {
    server.Close();
    WaitFor([&] { return !server.Busy(); });
  }
  http::ServerHooks Hooks() {
    http::ServerHooks hooks;
    // The login name becomes the Basic realm, as the authorization test checks.
    hooks.loginName = [] { return std::string("alice"); };
    hooks.webcamCaption = [] { return std::string(); };
    // Only a Yes lets the file be served. No, no answer within 20 seconds, or no answer at all
    // count as a refusal.
    hooks.askToServe = [this](const std::string& text) {
      auto answer = questions.Ask(text, "HTTP File Request", platform::kAskYesNo, 20000);
      return answer == platform::Answer::Yes;
    };
    return hooks;
  }
  // Waits for both the listener and the first file list, so the first request already finds the
  // shared files.
  void Start() {
    server.Apply(settings);
    WaitFor([&] { return server.Listening() && !server.FileListBusy(); });
    ASSERT_TRUE(server.Listening());
  }

  TempDir share, outside;
  // A made-up window handle and a message number. The window's thread is played by whatever post
  // sink a test installs.
  WindowQuestions questions{reinterpret_cast<platform::Window>(1), 0x8000 + 78};
  http::HttpSettings settings;
  http::HttpServer server;
};

TEST_F(Server, ServesListedFilesAndNothingElse) {
  Start();
  EXPECT_TRUE(LogHas(server, "WebCam server is enabled on port " + std::to_string(settings.port)));
  const std::string answer = Fetch(settings.port, "GET /a.txt HTTP/1.0\r\n\r\n");
  EXPECT_EQ(StatusOf(answer), "HTTP/1.0 200 OK");
  EXPECT_TRUE(answer.ends_with("\r\n\r\nhello"));
  // A request line without a version gets the bare body, with no status line or headers.
  EXPECT_EQ(Fetch(settings.port, "GET /a.txt\r\n\r\n"), "hello");
  // The root itself is a folder and is refused with 403.
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET / HTTP/1.0\r\n\r\n")), "HTTP/1.0 403 Directory access denied");
  // A parent-folder climb to the outside folder, the outside file's absolute path, and a climb
  // with an encoded slash must each get 404 with none of the secret's text.
  for (const std::string& path : {"/../" + outside.Path() + "/secret.txt", "/" + outside.File("secret.txt"),
                                   "/..%2F" + std::string("secret.txt")}) {
    const std::string refused = Fetch(settings.port, "GET " + path + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ(StatusOf(refused), "HTTP/1.0 404 Not Found") << path;
    EXPECT_EQ(refused.find("never"), std::string::npos);
  }
  EXPECT_TRUE(LogHas(server, "127.0.0.1  http connect"));
  EXPECT_TRUE(LogHas(server, "http Completed " + Folder(share) + "a.txt"));
  // Connections end only once the client side has closed, so the count is waited for instead of
  // read at once.
  WaitFor([&] { return server.ActiveConnections() == 0; });  // each ends after its client has closed
  EXPECT_EQ(server.ActiveConnections(), 0);
}

TEST_F(Server, SettingsTakeEffectAtOnce) {
  Start();
  settings.name = "bob";
  settings.pass = "pw";
  // New settings applied to the running server take effect for the very next request, without a
  // restart.
  server.Apply(settings);
  const std::string denied = Fetch(settings.port, "GET /a.txt HTTP/1.0\r\n\r\n");
  EXPECT_EQ(StatusOf(denied), "HTTP/1.0 401 Authorization required");
  EXPECT_NE(denied.find("WWW-Authenticate: Basic realm=\"alice\""), std::string::npos);
  // The same request with a Basic Authorization header is served.
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /a.txt HTTP/1.0\r\nAuthorization: Basic Ym9iOnB3\r\n\r\n")),
            "HTTP/1.0 200 OK");

  // Another folder: the old folder's files are never served again.
  settings.name = settings.pass = "";
  // Clearing the name and password and moving the root starts a rebuild. The wait makes sure the
  // next requests see the new list.
  settings.root = Folder(outside);
  server.Apply(settings);
  WaitFor([&] { return !server.FileListBusy(); });
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /a.txt HTTP/1.0\r\n\r\n")), "HTTP/1.0 404 Not Found");
  EXPECT_TRUE(Fetch(settings.port, "GET /secret.txt HTTP/1.0\r\n\r\n").ends_with("never"));

  // Turning access off stops the listener.
  settings.access = false;
  server.Apply(settings);
  // The listener is down once the stop is logged.
  WaitFor([&] { return LogHas(server, "WebCam server is stopped"); });
  EXPECT_TRUE(LogHas(server, "WebCam server is stopped"));
  EXPECT_FALSE(server.Listening());
  // Nothing listens on the port any more, so the connect must fail.
  platform::Socket refused = Connect(settings.port);
  EXPECT_EQ(refused, platform::kNoSocket);
  if (refused != platform::kNoSocket) platform::CloseSocket(refused);
  settings.access = true;
  // Turning access back on restarts the listener on the same port, with the new root.
  Start();
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /secret.txt HTTP/1.0\r\n\r\n")), "HTTP/1.0 200 OK");
}

TEST_F(Server, PortInUseIsLoggedWithTheStep) {
  // Another listener holds the port first, so the server's bind fails.
  platform::Socket taken = platform::OpenTcpSocket();
  ASSERT_TRUE(platform::ListenSocket(taken, 0, static_cast<uint16_t>(settings.port), 1));
  // Start is not used because it asserts that the server listens. Apply alone is called, and the
  // outcome is waited for through the log.
  server.Apply(settings);
  WaitFor([&] { return LogHas(server, "failed to"); });
  // The log line names the port, the failing step and the system's message with its code.
  EXPECT_TRUE(LogHas(server, "WebCam server on port " + std::to_string(settings.port) +
                                 " failed to bind because the specified address is already in use.  Try again later [10048]"));
  EXPECT_FALSE(server.Listening());
  platform::CloseSocket(taken);
}

TEST_F(Server, PerFileQuestionIsAskedOnTheWindowThread) {
  std::vector<intptr_t> posted;
  std::mutex lock;
  // Posted questions are collected here instead of going to a real window, and every post
  // succeeds.
  platform::SetPostSink([&](platform::Window, unsigned, uintptr_t, intptr_t block) {
    std::lock_guard<std::mutex> hold(lock);
    posted.push_back(block);
    return true;
  });
  // Answers are used in order: the first question is refused and the second is allowed.
  ScriptedAnswers script({platform::Answer::No, platform::Answer::Yes});
  std::atomic<bool> stop{false};
  // Swaps the collected blocks out under the lock so answering never holds it, then answers each
  // block on this thread.
  std::thread window([&] {  // the window's thread: answers what was posted
    while (!stop) {
      std::vector<intptr_t> blocks;
      {
        std::lock_guard<std::mutex> hold(lock);
        blocks.swap(posted);
      }
      for (intptr_t block : blocks) WindowQuestions::Answer(block);
      std::this_thread::sleep_for(5ms);
    }
  });
  settings.ask = true;
  Start();
  // The first request is refused with 403. The second request asks again and is served, so an
  // answer is not kept from one request to the next.
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /a.txt HTTP/1.0\r\n\r\n")), "HTTP/1.0 403 Permission Denied");
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /a.txt HTTP/1.0\r\n\r\n")), "HTTP/1.0 200 OK");
  // The window thread is stopped and joined before the sink is reset, because the sink captures
  // posted and lock from this scope.
  stop = true;
  window.join();
  platform::SetPostSink({});
  ASSERT_EQ(script.Questions().size(), 2u);
  // The question text names the client's address and the full path of the requested file.
  EXPECT_EQ(script.Questions()[0].text, "Request from 127.0.0.1\n\n" + Folder(share) + "a.txt");
  EXPECT_EQ(script.Questions()[0].title, "HTTP File Request");
}

TEST_F(Server, CloseEndsHeldConnectionsAtOnce) {
  Start();
  std::vector<platform::Socket> held;
  // Three connections that never send a request keep three server connections busy.
  for (int i = 0; i < 3; ++i) held.push_back(Connect(settings.port));
  WaitFor([&] { return server.ActiveConnections() == 3; });
  ASSERT_EQ(server.ActiveConnections(), 3);
  server.Close();
  // Close must end the held connections at once instead of letting each run until its idle
  // time-out.
  WaitFor([&] { return !server.Busy(); });  // far less than the connections' idle time-out
  EXPECT_FALSE(server.Busy());
  for (platform::Socket s : held) {
    // Each held client sees the server close with nothing sent.
    EXPECT_EQ(ReadAll(s, 3000), "");  // closed without an answer
    platform::CloseSocket(s);
  }
}

// A connection whose thread cannot start is closed at once, unanswered, and
// the server goes on with the next one.
TEST_F(Server, ConnectionWhoseThreadCannotStartIsClosedAtOnce) {
  Start();
  // With this hook every worker start fails, so the accepted connection has no thread to serve it.
  SetWorkerStartHook([] { return false; });
  platform::Socket orphan = Connect(settings.port);
  ASSERT_NE(orphan, platform::kNoSocket);
  const auto start = std::chrono::steady_clock::now();
  // Reading allows up to 60 seconds but must end well before 30 on the server's close. An empty
  // result within that time shows the connection was closed unanswered.
  EXPECT_EQ(ReadAll(orphan, 60000), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // closed, not left waiting
  platform::CloseSocket(orphan);
  // The hook is reset before the final request, which would otherwise meet the same failure.
  SetWorkerStartHook({});
  WaitFor([&] { return server.ActiveConnections() == 0; });
  EXPECT_EQ(server.ActiveConnections(), 0);
  EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /a.txt HTTP/1.0\r\n\r\n")), "HTTP/1.0 200 OK");
}

// Requests keep coming while the settings and the file list change under
// them: every answer is whole and one of the server's own (the sanitizers
// watch the shared rows and the credential).
TEST_F(Server, RebuildsAndNewCredentialsUnderRunningRequests) {
  // The files are there before the first list is made: each request names a listed file.
  for (int i = 0; i < 20; ++i) share.Write("f" + std::to_string(i) + ".txt", std::string(3000, 'x'));
  // The list is first built only after all 20 files exist, so every name the clients ask for is
  // listed.
  Start();
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0}, done{0};
  std::mutex badLock;
  std::string firstBad;
  std::vector<std::thread> clients;
  for (int c = 0; c < 3; ++c)
    clients.emplace_back([&, c] {
      // Each client cycles through the 20 files, offset by its index, so the three clients ask for
      // different files at the same moment.
      for (int i = 0; !stop; ++i) {
        const std::string answer =
            Fetch(settings.port, "GET /f" + std::to_string((i + c) % 20) + ".txt HTTP/1.0\r\n\r\n");
        const std::string status = StatusOf(answer);
        // Accepted answers are a whole 200 with all 3000 bytes, a 401 while a name is set, or a
        // 503. Anything else counts as bad, and the first 200 characters of the first bad answer
        // are kept for the failure message.
        if (!(status == "HTTP/1.0 200 OK" && answer.ends_with(std::string(3000, 'x'))) &&
            status != "HTTP/1.0 401 Authorization required" && status != "HTTP/1.0 503 Service Unavailable") {
          std::lock_guard<std::mutex> hold(badLock);
          // bad++ returns 0 only once, so only the first bad answer is kept.
          if (bad++ == 0) firstBad = answer.substr(0, 200);
        }
        ++done;
      }
    });
  // At least 30 rounds, and on until a dozen requests have been answered
  // meanwhile, however slowly a sanitizer build runs them.
  for (int round = 0; round < 30 || (done < 12 && round < 3000); ++round) {
    // The name is set on odd rounds only, and the listing flag is on every third round (0, 3, 6,
    // and so on), so the credential and the list flag keep changing between requests.
    settings.name = round % 2 ? "bob" : "";
    settings.list = round % 3 == 0;
    server.Apply(settings);
    // Every round asks for a new file list as well as applying the settings.
    server.RebuildFileList();
    std::this_thread::sleep_for(20ms);
  }
  stop = true;
  for (std::thread& client : clients) client.join();
  // firstBad shows what the first bad answer looked like.
  EXPECT_EQ(bad, 0) << firstBad;
  EXPECT_GE(done, 12);
}

// Rebuilds asked for one after another overlap: the list in force at the end
// is the newest one's, with every file written before it was asked for.
TEST_F(Server, TheNewestRebuildDecidesTheList) {
  Start();
  // Twelve rebuilds are asked for back to back, each right after a new file is written, so later
  // rebuilds start while earlier ones may still be running.
  for (int round = 0; round < 12; ++round) {
    share.Write("new" + std::to_string(round) + ".txt", "x");
    server.RebuildFileList();
  }
  // Once no rebuild is busy, every file, including the last one written, must be listed. That
  // holds only if the newest rebuild's list is the one in force.
  WaitFor([&] { return !server.FileListBusy(); });
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(StatusOf(Fetch(settings.port, "GET /new" + std::to_string(round) + ".txt HTTP/1.0\r\n\r\n")),
              "HTTP/1.0 200 OK");
  }
}

}  // namespace
