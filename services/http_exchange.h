#pragma once
// The request engine: one request head in, one answer out. It decides every
// status of the server from the head, the share in force and what its
// surroundings report (the time, the user's answer, the files); it never
// touches a socket, so tests and the fuzzer drive it directly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_files.h"
#include "services/http_file_list.h"
#include "services/http_pages.h"
#include "services/http_settings.h"

namespace http {

// Path limits of file serving.
inline constexpr size_t kPathLimit = 8192;      // characters of the request's path
inline constexpr size_t kFullPathLimit = 261;   // characters of folder and name
// Opening a file that fails is tried again this often, this far apart.
inline constexpr int kOpenRetries = 5;
inline constexpr unsigned kOpenRetryMs = 1000;

// Everything a request reads, made whole and never changed once published:
// a change of settings or a new file list makes a new share.
struct ServerShare {
  HttpSettings settings;
  std::string credential;   // Credential(settings)
  SharedFiles files;
  bool building = false;    // a new file list is being made ("/" answers 503)
};

// What the engine asks of the server around it. Called on the connection's
// thread.
class ExchangeSurroundings {
 public:
  virtual ~ExchangeSurroundings() = default;
  virtual int64_t Now() = 0;  // seconds since 1970, UTC
  // The user's login name: the realm and the pages' owner.
  virtual std::string LoginName() = 0;
  // The per-file question ("Request from ..."): true only for Yes.
  virtual bool AskToServe(const std::string& peer, const std::string& fullPath) = 0;
  virtual std::optional<platform::FileFacts> Facts(const std::string& path) = 0;
  virtual std::unique_ptr<platform::ReadingFile> Open(const std::string& path, platform::OpenFailure& failure) = 0;
  // Waits `ms` before the next try to open; false when the server is
  // stopping (no more tries).
  virtual bool PauseBeforeRetry(unsigned ms) = 0;
  // The caption under the webcam picture (the "<webcam!>" replacement).
  virtual std::string WebcamCaption() = 0;
  virtual uint32_t RandomNumber() = 0;
  // One line of the server's log: the event and its detail.
  virtual void Log(std::string_view event, std::string_view detail) = 0;
};

struct Answer {
  int status = 200;
  std::string text;   // sent first: the head and any page the server writes
  // A file to send after `text` (GET of a file), with its length.
  std::unique_ptr<platform::ReadingFile> file;
  uint64_t fileLength = 0;
  std::string fileName;   // the full path, for the "Completed" log line
};

// An error answer in `form`, logged with its status line and `detail`.
Answer ErrorReply(int code, std::string_view reason, std::string_view detail, const AnswerForm& form,
                  ExchangeSurroundings& surroundings);

// Answers the complete head `head` of a request from `peer`. `listBusy`: the
// file list is being built.
Answer AnswerRequest(std::string_view head, const ServerShare& share, bool listBusy, const std::string& peer,
                     ExchangeSurroundings& surroundings);

// The name a request path asks for: after one leading "/", cut at the first
// blank or "?", then percent-decoded ("+" is a blank).
std::string RequestedName(std::string_view target);

}  // namespace http
