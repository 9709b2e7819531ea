#include "services/http_server.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "net/addresses.h"
#include "net/net_errors.h"
#include "net/workers.h"
#include "platform/clock.h"
#include "platform/sockets.h"
#include "platform/threads.h"
#include "services/http_exchange.h"
#include "services/http_request.h"

namespace http {

namespace {
constexpr std::string_view kServerTitle = "WebCam server";
constexpr unsigned kDrainMs = 2000;          // reading what a client still sends before the close
constexpr size_t kDrainLimit = 64 * 1024;
constexpr unsigned kStopPollMs = 100;        // how soon a stop reaches a waiting thread
}  // namespace

struct HttpServer::Core {
  explicit Core(ServerHooks h) : hooks(std::move(h)), random(std::random_device{}() ^ platform::TickMs()) {
    share = std::make_shared<const ServerShare>();
  }

  // The share in force; a request keeps the one it took for its whole life.
  std::shared_ptr<const ServerShare> Share() const {
    std::lock_guard<std::mutex> hold(lock);
    return share;
  }
  bool Running(uint32_t listenerGeneration) const { return !closing && generation == listenerGeneration; }
  void Note(std::string_view peer, std::string_view text) { log.Add(peer, "http", text); }

  const ServerHooks hooks;
  ServerLog log;

  mutable std::mutex lock;  // the fields up to `connections`
  std::condition_variable acceptTurn;
  std::shared_ptr<const ServerShare> share;
  uint64_t newestBuild = 0;  // the number of the file list build asked for last
  uint16_t wantedPort = 0;  // the port an accept thread is to listen on; 0 = none
  bool acceptRunning = false;
  std::set<platform::Socket> connections;

  std::atomic<uint32_t> generation{0};  // a change ends the accept loop of an older one
  std::atomic<bool> closing{false};
  std::atomic<int> active{0};
  std::atomic<int> threads{0};
  std::atomic<bool> listening{false};
  std::atomic<uint16_t> port{0};

  std::mutex randomLock;
  std::mt19937 random;
};

namespace {

using Core = HttpServer::Core;

struct Task {
  std::shared_ptr<Core> core;
  std::function<void(Core&)> job;
};

void RunTask(void* argument) {
  std::unique_ptr<Task> task(static_cast<Task*>(argument));
  task->job(*task->core);
  std::shared_ptr<Core> core = std::move(task->core);
  task.reset();
  --core->threads;
}

bool StartServerThread(const std::shared_ptr<Core>& core, std::function<void(Core&)> job) {
  ++core->threads;
  auto* task = new Task{core, std::move(job)};
  if (StartWorker(&RunTask, task)) return true;
  delete task;
  --core->threads;
  return false;
}

// ---- One connection -------------------------------------------------------------

// The connection's head, read in waits short enough to notice a close of
// the program (a shut-down socket does not wake a waiting select under Wine).
class SocketHeadSource final : public HeadSource {
 public:
  SocketHeadSource(Core& core, platform::Socket socket) : core_(core), socket_(socket) {}
  int WaitReadable(uint32_t timeoutMs) override {
    const uint32_t start = platform::TickMs();
    for (;;) {
      if (core_.closing) return -1;
      const uint32_t spent = platform::TickMs() - start;
      if (spent >= timeoutMs) return 0;
      const uint32_t slice = timeoutMs - spent < kStopPollMs ? timeoutMs - spent : kStopPollMs;
      int ready = platform::WaitSocketReadable(socket_, static_cast<int>(slice));
      if (ready != 0) return ready;
    }
  }
  int Receive(char* buffer, int length) override { return platform::RecvOnce(socket_, buffer, length); }
  uint32_t NowMs() override { return platform::TickMs(); }

 private:
  Core& core_;
  platform::Socket socket_;
};

class ConnectionSurroundings final : public ExchangeSurroundings {
 public:
  ConnectionSurroundings(Core& core, const std::string& peer) : core_(core), peer_(peer) {}

  int64_t Now() override { return platform::UnixNow(); }
  std::string LoginName() override { return core_.hooks.loginName ? core_.hooks.loginName() : std::string(); }
  bool AskToServe(const std::string& peer, const std::string& fullPath) override {
    // Without a way to ask the user, nothing is served.
    return core_.hooks.askToServe && !core_.closing && core_.hooks.askToServe("Request from " + peer + "\n\n" + fullPath);
  }
  std::optional<platform::FileFacts> Facts(const std::string& path) override { return platform::FileFactsOf(path); }
  std::unique_ptr<platform::ReadingFile> Open(const std::string& path, platform::OpenFailure& failure) override {
    return platform::OpenForReading(path, failure);
  }
  bool PauseBeforeRetry(unsigned ms) override {
    for (unsigned waited = 0; waited < ms && !core_.closing; waited += kWaitStepMs) platform::SleepMs(kWaitStepMs);
    return !core_.closing;
  }
  std::string WebcamCaption() override { return core_.hooks.webcamCaption ? core_.hooks.webcamCaption() : std::string(); }
  uint32_t RandomNumber() override {
    std::lock_guard<std::mutex> hold(core_.randomLock);
    return static_cast<uint32_t>(core_.random());
  }
  void Log(std::string_view event, std::string_view detail) override {
    core_.Note(peer_, detail.empty() ? std::string(event) : std::string(event) + " " + std::string(detail));
  }

 private:
  Core& core_;
  const std::string& peer_;
};

// Sends on the non-blocking socket, waiting while the client reads; false
// when the client is gone, stalls for kSendTimeoutMs or the program closes.
bool SendAll(Core& core, platform::Socket socket, const char* data, size_t length) {
  uint32_t stalledSince = platform::TickMs();
  while (length > 0) {
    int piece = static_cast<int>(length < kFilePiece ? length : kFilePiece);
    int sent = platform::SendOnce(socket, data, piece);
    if (sent > 0) {
      data += sent;
      length -= static_cast<size_t>(sent);
      stalledSince = platform::TickMs();
      continue;
    }
    if (sent == 0 || platform::LastSocketError() != platform::kSockWouldBlock || core.closing ||
        platform::TickMs() - stalledSince >= kSendTimeoutMs)
      return false;
    if (platform::WaitSocketWritable(socket, static_cast<int>(kStopPollMs)) < 0) return false;
  }
  return true;
}

// Sends the answer: its text, then the file in pieces. True when all went.
bool SendAnswer(Core& core, platform::Socket socket, Answer& answer) {
  if (!SendAll(core, socket, answer.text.data(), answer.text.size())) return false;
  if (!answer.file) return true;
  std::vector<char> piece(kFilePiece);  // the connection thread's stack stays small
  uint64_t left = answer.fileLength;
  while (left > 0) {
    int n = answer.file->Read(piece.data(), static_cast<int>(left < kFilePiece ? left : kFilePiece));
    if (n <= 0 || !SendAll(core, socket, piece.data(), static_cast<size_t>(n))) return false;
    left -= static_cast<uint64_t>(n);
  }
  return true;
}

// Ends the sending side, reads (and drops) what the client still sends for a
// short while, so that closing with unread bytes does not reset the
// connection before the client has read the answer, and closes.
void CloseConnection(Core& core, platform::Socket socket) {
  platform::ShutdownSocket(socket, platform::ShutdownHow::Send);
  char sink[kDrainPiece];
  size_t drained = 0;
  const uint32_t start = platform::TickMs();
  while (drained < kDrainLimit && !core.closing) {
    if (platform::TickMs() - start >= kDrainMs) break;
    int ready = platform::WaitSocketReadable(socket, static_cast<int>(kStopPollMs));
    if (ready < 0) break;
    if (ready == 0) continue;
    int n = platform::RecvOnce(socket, sink, sizeof sink);
    if (n <= 0) break;
    drained += static_cast<size_t>(n);
  }
  {
    std::lock_guard<std::mutex> hold(core.lock);
    core.connections.erase(socket);
  }
  platform::CloseSocket(socket);
  --core.active;
}

void ServeConnection(Core& core, platform::Socket socket, const std::string& peer) {
  core.Note(peer, "connect");
  if (core.hooks.beep && core.Share()->settings.beep) core.hooks.beep();
  ConnectionSurroundings surroundings(core, peer);
  const AnswerForm normal;
  std::optional<Answer> answer;
  if (core.active >= kServedAtOnce + 1) {
    answer = ErrorReply(503, "Server Limit", "Too many connections", normal, surroundings);
  } else {
    SocketHeadSource source(core, socket);
    std::string head;
    switch (ReadHead(source, head)) {
      case HeadOutcome::Reset: core.Note(peer, "Connection reset"); break;
      case HeadOutcome::TimedOut: answer = ErrorReply(408, "Request Timeout", {}, normal, surroundings); break;
      case HeadOutcome::TooLarge: answer = ErrorReply(413, "Request Too Large", {}, normal, surroundings); break;
      case HeadOutcome::Malformed: answer = ErrorReply(400, "Bad Request", {}, normal, surroundings); break;
      case HeadOutcome::Complete:
        core.log.Dump(head);
        const std::shared_ptr<const ServerShare> share = core.Share();
        answer = AnswerRequest(head, *share, share->building, peer, surroundings);
        break;
    }
  }
  if (answer && SendAnswer(core, socket, *answer) && answer->file) surroundings.Log("Completed", answer->fileName);
  CloseConnection(core, socket);
}

// ---- The accept thread ----------------------------------------------------------

std::string FailureText(uint16_t port, const char* step) {
  return std::string(kServerTitle) + " on port " + std::to_string(port) + " failed to " + step + " because " +
         NetErrorText();
}

platform::Socket OpenListener(Core& core, uint16_t port) {
  platform::Socket listener = platform::OpenTcpSocket();
  if (listener == platform::kNoSocket) {
    core.Note("", FailureText(port, "start"));
    return listener;
  }
  if (!platform::ListenSocket(listener, 0, port, kListenBacklog)) {
    const int error = platform::LastSocketError();
    const bool bindStep = error == platform::kSockAddressInUse || error == platform::kSockAddressNotAvailable ||
                          error == platform::kSockAccessDenied;
    core.Note("", FailureText(port, bindStep ? "bind" : "listen"));
    platform::CloseSocket(listener);
    return platform::kNoSocket;
  }
  core.Note("", std::string(kServerTitle) + " is enabled on port " + std::to_string(port));
  return listener;
}

// Waits while the most are served; false when the server stops meanwhile.
bool WaitForRoom(Core& core, uint32_t generation) {
  for (int step = 0; core.active >= kServedAtOnce && step < kWaitSteps; ++step) {
    if (!core.Running(generation)) return false;
    platform::SleepMs(kWaitStepMs);
  }
  return core.Running(generation);
}

void HandOver(const std::shared_ptr<Core>& core, platform::Socket socket) {
  platform::SetSocketNonBlocking(socket, true);
  const std::string peer = DottedAddress(platform::SocketPeerAddress(socket));
  ++core->active;
  {
    std::lock_guard<std::mutex> hold(core->lock);
    core->connections.insert(socket);
  }
  bool started = StartServerThread(core, [socket, peer](Core& c) { ServeConnection(c, socket, peer); });
  if (!started) {
    // No thread to serve it: the connection is closed, never left waiting.
    {
      std::lock_guard<std::mutex> hold(core->lock);
      core->connections.erase(socket);
    }
    platform::CloseSocket(socket);
    --core->active;
  }
}

void AcceptLoop(const std::shared_ptr<Core>& core, uint32_t generation, uint16_t port) {
  Core& c = *core;
  {
    std::unique_lock<std::mutex> hold(c.lock);
    c.acceptTurn.wait(hold, [&] { return !c.acceptRunning || !c.Running(generation); });
    if (!c.Running(generation)) return;
    c.acceptRunning = true;
  }
  platform::Socket listener = OpenListener(c, port);
  if (listener != platform::kNoSocket) {
    c.port = platform::SocketLocalPort(listener);
    c.listening = true;
    while (c.Running(generation)) {
      int ready = platform::WaitSocketReadable(listener, static_cast<int>(kStopPollMs));
      if (ready == 0) continue;
      platform::Socket socket = ready > 0 ? platform::AcceptSocket(listener) : platform::kNoSocket;
      if (socket == platform::kNoSocket) {
        platform::SleepMs(kWaitStepMs);
        continue;
      }
      if (c.active >= kRefuseAt) {
        platform::ShutdownSocket(socket, platform::ShutdownHow::Both);
        platform::CloseSocket(socket);
        continue;
      }
      if (!WaitForRoom(c, generation)) {
        platform::CloseSocket(socket);
        break;
      }
      HandOver(core, socket);
    }
    c.listening = false;
    c.port = 0;
    platform::CloseSocket(listener);
    c.Note("", std::string(kServerTitle) + " is stopped");
  }
  {
    std::lock_guard<std::mutex> hold(c.lock);
    c.acceptRunning = false;
  }
  c.acceptTurn.notify_all();
}

// Publishes a copy of the share in force changed by `change`; the caller
// holds core.lock.
void Publish(Core& core, const std::function<void(ServerShare&)>& change) {
  auto share = std::make_shared<ServerShare>(*core.share);
  change(*share);
  core.share = std::move(share);
}

// Asks for a new file list; the caller holds core.lock. The share says it is
// being built from the same moment, so no request finds the list empty.
uint64_t AskForBuild(Core& core) {
  Publish(core, [](ServerShare& share) { share.building = true; });
  return ++core.newestBuild;
}

// Makes file list build `number`. Only the newest build asked for publishes,
// so an older scan that ends later never replaces a newer list; its rows are
// published only while the folders it scanned are still the ones in force.
void BuildFileList(Core& core, uint64_t number) {
  HttpSettings settings = core.Share()->settings;
  SharedFiles files = SharedFiles::Build(settings.root, settings.webcam, [&core] { return !core.closing.load(); });
  std::lock_guard<std::mutex> hold(core.lock);
  if (number != core.newestBuild) return;
  const bool sameFolders = core.share->settings.root == settings.root && core.share->settings.webcam == settings.webcam;
  Publish(core, [&](ServerShare& share) {
    if (sameFolders) share.files = std::move(files);
    share.building = false;
  });
}

// Starts build `number` on a thread of its own; when none can start, the
// share stops saying it is being built (unless a newer build was asked for).
void StartBuild(const std::shared_ptr<Core>& core, uint64_t number) {
  if (StartServerThread(core, [number](Core& c) { BuildFileList(c, number); })) return;
  std::lock_guard<std::mutex> hold(core->lock);
  if (number == core->newestBuild) Publish(*core, [](ServerShare& share) { share.building = false; });
}

}  // namespace

HttpServer::HttpServer(ServerHooks hooks) : core_(std::make_shared<Core>(std::move(hooks))) {}

HttpServer::~HttpServer() { Close(); }

void HttpServer::Apply(const HttpSettings& settings) {
  bool startListener = false;
  uint64_t build = 0;  // the file list build asked for, 0 for none
  uint32_t generation = 0;
  {
    std::lock_guard<std::mutex> hold(core_->lock);
    const HttpSettings& old = core_->share->settings;
    const bool folderChanged = old.root != settings.root || old.webcam != settings.webcam;
    Publish(*core_, [&](ServerShare& share) {
      share.settings = settings;
      share.credential = Credential(settings);
      // The rows of another folder are never served.
      if (folderChanged) share.files = SharedFiles();
    });

    const uint16_t wanted = settings.access ? static_cast<uint16_t>(settings.port) : 0;
    if (wanted != core_->wantedPort) {
      generation = ++core_->generation;  // ends the accept loop in force
      core_->wantedPort = wanted;
      startListener = wanted != 0;
    }
    if (settings.access && (folderChanged || startListener) && !core_->closing) build = AskForBuild(*core_);
  }
  core_->acceptTurn.notify_all();
  if (startListener) {
    const uint16_t port = static_cast<uint16_t>(settings.port);
    std::shared_ptr<Core> core = core_;
    if (!StartServerThread(core_, [core, generation, port](Core&) { AcceptLoop(core, generation, port); }))
      core_->Note("", FailureText(port, "start"));
  }
  if (build) StartBuild(core_, build);
}

void HttpServer::RebuildFileList() {
  if (core_->closing) return;
  uint64_t build = 0;
  {
    std::lock_guard<std::mutex> hold(core_->lock);
    build = AskForBuild(*core_);
  }
  StartBuild(core_, build);
}

void HttpServer::Close() {
  core_->closing = true;
  ++core_->generation;
  {
    // Wakes every connection blocked in a receive or a send; the thread that
    // owns a socket closes it (shutting down does not block).
    std::lock_guard<std::mutex> hold(core_->lock);
    core_->wantedPort = 0;
    for (platform::Socket socket : core_->connections) platform::ShutdownSocket(socket, platform::ShutdownHow::Both);
  }
  core_->acceptTurn.notify_all();
}

bool HttpServer::Busy() const { return core_->threads > 0; }
HttpSettings HttpServer::Settings() const { return core_->Share()->settings; }
bool HttpServer::Listening() const { return core_->listening; }
uint16_t HttpServer::ListeningPort() const { return core_->port; }
int HttpServer::ActiveConnections() const { return core_->active; }
bool HttpServer::FileListBusy() const { return core_->Share()->building; }
ServerLog& HttpServer::Log() { return core_->log; }

}  // namespace http
