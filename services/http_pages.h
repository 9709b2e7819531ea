#pragma once
// The texts the server writes: status heads, error pages, the folder
// listing and the webcam page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/http_file_list.h"

namespace http {

inline constexpr std::string_view kServerName = "Corvelle";
inline constexpr std::string_view kWebcamPageName = "MYWEBCAM.HTML";
inline constexpr std::string_view kIndexName = "INDEX.HTML";

// How an answer is written: a simple request (no version word) gets no
// status line; a HEAD request gets no body.
struct AnswerForm {
  bool simple = false;
  bool head = false;
};

// "HTTP/1.0 <code> <reason>".
std::string StatusLine(int code, std::string_view reason);

// The whole answer of an error: for a normal request the status line, Date,
// Content-Type, Retry-After (503), Server, WWW-Authenticate (401, with
// `realm`), a blank line and (except for HEAD) the page; for a simple request
// Date, Server, Status and the page's closing words.
std::string ErrorAnswer(int code, std::string_view reason, const AnswerForm& form, std::string_view realm,
                        int64_t now);

// "Powered by" and the link to the product's home page, in small italics.
std::string PoweredBy();

// The head of the listing page.
std::string ListingHead(int64_t now);
// The listing of `files` for `loginName`: each file's size (with thousands
// commas, right-aligned in 12 places) and a link to it, then the totals.
std::string ListingBody(const SharedFiles& files, std::string_view loginName);

// The head of a served file (or of the webcam page): Date, Last-Modified, an
// Expires line when `expires` is set, Content-Length, Content-Type, the
// `extra` lines and Server.
std::string FileHead(int64_t now, int64_t modified, std::optional<int64_t> expires, uint64_t length,
                     std::string_view type, std::string_view extra);

struct WebcamPageFacts {
  std::string loginName;
  std::string pictureName;  // the picture's name in the file list
  std::string caption;
  uint32_t refreshSeconds = 0;
  uint32_t random = 0;      // keeps browsers from reusing a cached copy
  int64_t now = 0;
};
std::string WebcamPage(const WebcamPageFacts& facts);
// The Refresh line of the webcam page's head, or "" without refreshing.
std::string WebcamRefreshLine(const WebcamPageFacts& facts);

}  // namespace http
