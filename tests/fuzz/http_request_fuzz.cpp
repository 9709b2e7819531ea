// The web server's request head and name handling over any bytes: the head
// reader stays within its limit whatever the pieces; the parser's path holds
// no blank; the request engine, given a shared folder and a webcam picture,
// answers with one of the server's statuses in the right form, and no path
// but a listed row's ever reaches the file system.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <set>
#include <string>

#include "services/http_exchange.h"
#include "services/http_request.h"
#include "tests/unit/services/exchange_fixture.h"

namespace {

// Feeds the head reader from the fuzz data. Each wait draws a delay, each receive draws a piece of
// any length, and a fake clock moves only by the waits.
class PiecesPeer final : public http::HeadSource {
 public:
  explicit PiecesPeer(FuzzedDataProvider& data) : data_(data) {}
  // A drawn delay longer than the timeout moves the clock by exactly the timeout and reports 0.
  // For example, a timeout of 5000 and a draw of 6000 add 5000. Once the data is used up it always
  // reports readable.
  int WaitReadable(uint32_t timeoutMs) override {
    uint32_t wait = data_.ConsumeIntegralInRange<uint32_t>(0, 70000);
    if (wait > timeoutMs) {
      now_ += timeoutMs;
      return 0;
    }
    now_ += wait;
    return data_.remaining_bytes() == 0 ? 1 : (data_.ConsumeBool() ? 1 : -1);
  }
  int Receive(char* buffer, int length) override {
    // Asking for up to length + 8 bytes lets a piece exceed the buffer, and the piece is then cut
    // to length. When the data is used up the piece is empty and 0 is returned.
    std::string piece = data_.ConsumeRandomLengthString(static_cast<size_t>(length) + 8);
    if (piece.size() > static_cast<size_t>(length)) piece.resize(static_cast<size_t>(length));
    std::copy(piece.begin(), piece.end(), buffer);
    return static_cast<int>(piece.size());
  }
  uint32_t NowMs() override { return now_; }

 private:
  FuzzedDataProvider& data_;
  // The clock starts 65536 ms below the wrap of uint32_t, so a 70000 ms wait wraps it to 4464.
  uint32_t now_ = 0xFFFF0000;
};

// Every status line an answer may carry; any other status aborts.
const std::set<std::string> kStatuses = {
    "200 OK", "400 Bad Request", "401 Authorization required", "403 Directory access denied",
    "403 Permission Denied", "404 Not Found", "404 File not found", "404 File Not Found", "414 Request-URI Too Long",
    "501 Not Implemented", "503 Service Unavailable"};

// A share with one file and the webcam picture, plus index.html when listing is on. Every path the
// engine touches through the surroundings must be one of the listed rows.
void CheckAnswer(const std::string& head, bool credential, bool list, bool ask) {
  FakeSurroundings s;
  s.answers = {true, false, true};
  http::ServerShare share;
  share.settings.root = "C:\\share\\";
  share.settings.webcam = "C:\\cam\\pic.jpg";
  share.settings.list = list;
  share.settings.ask = ask;
  if (credential) share.credential = "Ym9iOnB3";
  const std::set<std::string> listed = {"C:\\share\\a.txt", "C:\\share\\index.html", "C:\\cam\\pic.jpg"};
  share.files.Add({"a.txt", "C:\\share\\a.txt", 5, false});
  share.files.Add({"C:/cam/pic.jpg", "C:\\cam\\pic.jpg", 4, true});
  s.files["C:\\share\\a.txt"] = {"hello"};
  s.files["C:\\cam\\pic.jpg"] = {"JFIF"};
  if (list) {
    share.files.Add({"index.html", "C:\\share\\index.html", 6, false});
    s.files["C:\\share\\index.html"] = {"<html>"};
  }
  http::Answer answer = http::AnswerRequest(head, share, false, "1.2.3.4", s);
  for (const std::string& path : s.touched)
    if (!listed.count(path)) std::abort();
  const http::Request request = http::ParseRequest(head);
  if (request.target.find(' ') != std::string::npos) std::abort();
  std::string status;
  if (answer.text.starts_with("HTTP/1.0 ")) {
    // The status lies between "HTTP/1.0 " (9 characters) and the first CRLF. A valid simple
    // request that is implemented must not get this head.
    status = answer.text.substr(9, answer.text.find("\r\n") - 9);
    if (request.simple && request.valid && !request.notImplemented) std::abort();
  } else if (answer.text.starts_with("Date: ")) {
    size_t at = answer.text.find("Status: ");
    if (at == std::string::npos) std::abort();
    // The status lies between "Status: " (8 characters) and the CRLF that ends that line.
    status = answer.text.substr(at + 8, answer.text.find("\r\n", at) - at - 8);
  } else {
    // Only a simple request's file or page comes without a head.
    if (!request.simple) std::abort();
    return;
  }
  if (!kStatuses.count(status)) std::abort();
  // A file is sent only with 200 OK, and never for a HEAD request.
  if (answer.file && (status != "200 OK" || request.isHead)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  // Bit 0 of the first byte picks the head reader. Otherwise bits 1 to 3 pick the credential, the
  // listing and the asking.
  const uint8_t mode = data.ConsumeIntegral<uint8_t>();
  if (mode & 1) {
    PiecesPeer peer(data);
    std::string head;
    http::ReadHead(peer, head);
    if (head.size() > http::kHeadLimit) std::abort();
    return 0;
  }
  const std::string head = data.ConsumeRemainingBytesAsString();
  const std::string name = http::RequestedName(head);
  if (name.size() > head.size()) std::abort();
  // RequestedName reads the whole input, but the engine gets only the first kHeadLimit bytes, as
  // the head reader would deliver.
  CheckAnswer(head.substr(0, http::kHeadLimit), mode & 2, mode & 4, mode & 8);
  return 0;
}
