/*
 * Turns one request head into an Answer through checks in a fixed order: not implemented,
 * credential, validity, list busy, then the root page or a named file. An Exchange bundles the
 * request, share, peer and surroundings for one call, so its steps share the answer form. Every
 * error passes through ErrorReply, which logs it.
 */
#include "services/http_exchange.h"

#include "core/url_codec.h"
#include "services/http_mime.h"
#include "services/http_request.h"
#include "services/http_text.h"

namespace http {
namespace {

class Exchange {
 public:
  Exchange(const Request& request, const ServerShare& share, const std::string& peer, ExchangeSurroundings& s)
      : request_(request), share_(share), peer_(peer), s_(s), form_{request.simple, request.isHead} {}

  Answer Error(int code, std::string_view reason, std::string_view detail = {}) {
    return ErrorReply(code, reason, detail, form_, s_);
  }

  Answer RootPage() {
    // A row named kIndexName is served ahead of any listing, whether listing is on or not.
    if (const SharedFile* index = share_.files.Find(kIndexName)) return Serve(share_.settings.root + index->name, *index);
    if (!share_.settings.list) return Error(403, "Directory access denied");
    s_.Log("Directory", "listing");
    Answer answer;
    // A simple request gets no head and a HEAD request no body. For example, HEAD on a full
    // request gets only the listing head.
    if (!form_.simple) answer.text = ListingHead(s_.Now());
    if (!form_.head) answer.text += ListingBody(share_.files, s_.LoginName());
    return answer;
  }

  Answer NamedFile() {
    std::string_view target = request_.target;
    if (!target.empty() && target[0] == '/') target.remove_prefix(1);
    // The raw path length is checked before decoding, so an overlong path never reaches UrlDecode.
    if (target.size() >= kPathLimit) return Error(414, "Request-URI Too Long");
    const std::string name = RequestedName(request_.target);
    // A name holding a colon or slash is taken as a full path itself. That path is used only for
    // its length check, the ask-to-serve question and the log; the file opened is still the row's
    // own path.
    const bool hasSeparator = name.find_first_of(":/\\") != std::string::npos;
    const std::string fullPath = hasSeparator ? name : share_.settings.root + name;
    if (fullPath.size() >= kFullPathLimit) return Error(414, "Request-URI Too Long");

    const SharedFile* row = Lookup(name);
    // The webcam page is offered only when no row holds the name and a webcam picture is set.
    const bool webcamPage = !row && EqualsNoCase(name, kWebcamPageName) && !share_.settings.webcam.empty();
    if (!row && !webcamPage) return Error(404, "Not Found");
    if (webcamPage) {
      if (!Allowed(fullPath)) return Error(403, "Permission Denied");
      return WebcamPageAnswer();
    }
    return Serve(fullPath, *row);
  }

 private:
  // Only names on the list: a plain file name of the folder, or the webcam
  // picture's own name; nothing else is looked up.
  const SharedFile* Lookup(const std::string& name) {
    const SharedFile* row = share_.files.Find(name);
    if (!row) return nullptr;
    // A row found under a name that is not plain counts only when it is the webcam picture, whose
    // name contains slashes.
    if (row->webcamPicture || IsPlainFileName(name)) return row;
    return nullptr;
  }

  bool Allowed(const std::string& fullPath) { return !share_.settings.ask || s_.AskToServe(peer_, fullPath); }

  Answer WebcamPageAnswer() {
    WebcamPageFacts facts;
    facts.loginName = s_.LoginName();
    facts.pictureName = WebcamName(share_.settings.webcam);
    facts.caption = s_.WebcamCaption();
    facts.refreshSeconds = share_.settings.refreshSeconds;
    facts.random = s_.RandomNumber();
    facts.now = s_.Now();
    s_.Log("Requested", kWebcamPageName);
    const std::string page = WebcamPage(facts);
    Answer answer;
    if (!form_.simple) {
      std::optional<platform::FileFacts> picture = s_.Facts(share_.settings.webcam);
      answer.text = FileHead(facts.now, picture ? picture->modified : facts.now,
                             facts.now + static_cast<int64_t>(facts.refreshSeconds), page.size(), "text/html",
                             WebcamRefreshLine(facts));
    }
    if (!form_.head) answer.text += page;
    s_.Log("Completed", kWebcamPageName);
    return answer;
  }

  Answer Serve(const std::string& fullPath, const SharedFile& row) {
    if (!Allowed(fullPath)) return Error(403, "Permission Denied");
    std::optional<platform::FileFacts> facts = s_.Facts(row.path);
    if (facts && (facts->hidden || facts->directory)) return Error(404, "File not found");
    platform::OpenFailure failure = platform::OpenFailure::None;
    std::unique_ptr<platform::ReadingFile> file = s_.Open(row.path, failure);
    // Up to kOpenRetries more tries, each after PauseBeforeRetry. With 5 retries and 1000 ms, a
    // locked file is tried six times over about five seconds, and a stopping server ends the loop
    // at once.
    for (int retry = 0; !file && retry < kOpenRetries && s_.PauseBeforeRetry(kOpenRetryMs); ++retry)
      file = s_.Open(row.path, failure);
    if (!file) {
      switch (failure) {
        case platform::OpenFailure::NotFound: return Error(404, "File Not Found");
        case platform::OpenFailure::AccessDenied: return Error(403, "Access Denied");
        case platform::OpenFailure::SharingViolation: return Error(409, "Conflict");
        default: return Error(500, "Internal Server Error");
      }
    }
    s_.Log("Requested", fullPath);
    Answer answer;
    const int64_t now = s_.Now();
    std::optional<int64_t> expires;
    // A webcam picture expires one second before the refresh time; for example, a 30-second
    // refresh gives now + 29.
    if (row.webcamPicture) expires = now + static_cast<int64_t>(share_.settings.refreshSeconds) - 1;
    if (!form_.simple) answer.text = FileHead(now, file->Modified(), expires, file->Size(), MimeType(row.name), {});
    answer.fileName = fullPath;
    // A HEAD answer keeps the head with the real size but no file. The opened file is released
    // with the unique_ptr when it leaves scope.
    if (!form_.head) {
      answer.fileLength = file->Size();
      answer.file = std::move(file);
    }
    return answer;
  }

  const Request& request_;
  const ServerShare& share_;
  const std::string& peer_;
  ExchangeSurroundings& s_;
  AnswerForm form_;
};

}  // namespace

Answer ErrorReply(int code, std::string_view reason, std::string_view detail, const AnswerForm& form,
                  ExchangeSurroundings& surroundings) {
  surroundings.Log(StatusLine(code, reason), detail);
  Answer answer;
  answer.status = code;
  // Only a 401 carries the login name, which serves as the realm.
  answer.text = ErrorAnswer(code, reason, form, code == 401 ? surroundings.LoginName() : std::string(), surroundings.Now());
  return answer;
}

std::string RequestedName(std::string_view target) {
  if (!target.empty() && target[0] == '/') target.remove_prefix(1);
  // For example, "/a%20b.txt?x=1" becomes "a b.txt".
  target = target.substr(0, target.find_first_of(" ?"));
  return UrlDecode(target);
}

Answer AnswerRequest(std::string_view head, const ServerShare& share, bool listBusy, const std::string& peer,
                     ExchangeSurroundings& surroundings) {
  const Request request = ParseRequest(head);
  Exchange exchange(request, share, peer, surroundings);
  if (request.notImplemented) return exchange.Error(501, "Not Implemented");
  // Authorization is checked before validity, so without the credential even a malformed request
  // gets 401 rather than 400.
  if (!share.credential.empty() &&
      !(request.basicAuthorization && SameCredential(*request.basicAuthorization, share.credential)))
    return exchange.Error(401, "Authorization required");
  if (!request.valid) return exchange.Error(400, "Bad Request");
  if (listBusy) return exchange.Error(503, "Service Unavailable", "Creating file list");
  return request.root ? exchange.RootPage() : exchange.NamedFile();
}

}  // namespace http
