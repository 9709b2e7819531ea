#pragma once
// The web server: one accept thread and one thread per connection, serving
// the share in force (settings, credential, file list) through the request
// engine (http_exchange.h). The program makes one server and calls Apply with
// the settings (at start-up and whenever they change) and Close at the end;
// Busy tells the close sequence when every thread has ended.
//
// Limits: at most kServedAtOnce connections are served at once; while that
// many are active the accept thread waits (at most kWaitSteps x kWaitStepMs)
// for one to end, and the connection it holds then gets 503 when none has;
// with kRefuseAt or more active a new connection is closed at once. A head
// must arrive within 60 s and 2047 bytes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/http_log.h"
#include "services/http_settings.h"

namespace http {

inline constexpr int kServedAtOnce = 8;
inline constexpr int kRefuseAt = 12;
inline constexpr int kWaitSteps = 150;
inline constexpr unsigned kWaitStepMs = 100;
inline constexpr int kListenBacklog = 5;
// A file is read and sent in pieces of kFilePiece: one call of the socket
// each, as large as the system takes in one go.
inline constexpr size_t kFilePiece = 64 * 1024;
// What a closing connection reads at once of what the client still sends.
inline constexpr size_t kDrainPiece = 2048;
// A client that takes nothing of an answer this long is given up.
inline constexpr unsigned kSendTimeoutMs = 60000;

// What the program gives the server. Each is called on the server's threads.
struct ServerHooks {
  // The per-file question (text "Request from <peer>\n\n<path>"), asked on
  // the window's thread: true only when the user said Yes.
  std::function<bool(const std::string& text)> askToServe;
  // The caption under the webcam picture.
  std::function<std::string()> webcamCaption;
  // The user's login name (realm, page owner).
  std::function<std::string()> loginName;
  // A connection arrived while `Beep` is on.
  std::function<void()> beep;
};

class HttpServer {
 public:
  explicit HttpServer(ServerHooks hooks);
  ~HttpServer();  // Close()
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Puts `settings` in force: the credential at once; with Access on the
  // server listens on Port (started again when the port changed) and the
  // file list is built anew on a worker when the folder or the picture
  // changed or the server starts; with Access off the listener closes and
  // connections finish their current request.
  void Apply(const HttpSettings& settings);
  // Builds the file list anew (the server window's refresh).
  void RebuildFileList();
  // Program close: stops listening, ends every connection and question now.
  void Close();
  // True while any of the server's threads still runs.
  bool Busy() const;

  // The settings in force, whether the listener is up, and on which port.
  HttpSettings Settings() const;
  bool Listening() const;
  uint16_t ListeningPort() const;
  int ActiveConnections() const;
  bool FileListBusy() const;
  ServerLog& Log();

  struct Core;  // what the threads share; they hold it while they run

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace http
