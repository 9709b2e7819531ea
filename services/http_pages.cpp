/*
 * Builds the HTTP/1.0 heads and HTML bodies the server sends as whole strings: error answers, the
 * folder listing, file heads and the webcam page. Each time is passed in as seconds and written by
 * HeaderDate. FileHead takes extra header lines, and WebcamRefreshLine produces one, so a webcam
 * answer is built by calling both.
 */
#include "services/http_pages.h"

#include <cstdio>

#include "core/url_codec.h"
#include "services/http_text.h"

namespace http {
namespace {

constexpr std::string_view kHomePage = "http://www.corvelle.net/";

// Uppercase hex with no leading zeros: 255 gives "FF". Eight digits at most, so the buffer always
// holds it.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace

std::string StatusLine(int code, std::string_view reason) {
  return "HTTP/1.0 " + std::to_string(code) + " " + std::string(reason);
}

std::string ErrorAnswer(int code, std::string_view reason, const AnswerForm& form, std::string_view realm,
                        int64_t now) {
  const std::string codeText = std::to_string(code);
  // Only 503 gets the closing words. They go into both the simple form and the HTML page.
  const std::string closing = code == 503 ? "Try again in a minute.\r\n" : "";
  // A simple request gets no status line and no HTML, only Date, Server, a Status line and the
  // closing words.
  if (form.simple)
    return "Date: " + HeaderDate(now) + "\r\nServer: " + std::string(kServerName) + "\r\nStatus: " + codeText + " " +
           std::string(reason) + "\r\n" + closing;
  std::string answer = StatusLine(code, reason) + "\r\nDate: " + HeaderDate(now) + "\r\nContent-Type: text/html\r\n";
  if (code == 503) answer += "Retry-After: 60\r\n";
  answer += "Server: " + std::string(kServerName) + "\r\n";
  if (code == 401) answer += "WWW-Authenticate: Basic realm=\"" + std::string(realm) + "\"\r\n";
  answer += "\r\n";
  // A HEAD request stops after the blank line, so it gets the same headers with no page.
  if (!form.head) {
    const std::string title = codeText + " " + std::string(reason);
    answer += "<head><title>" + title + "</title></head>\r\n<body>\r\n<h1>" + title + "</h1>\r\n" + closing +
              "</body></html>";
  }
  return answer;
}

std::string PoweredBy() {
  return "<p><small><i>Powered by <a href=\"" + std::string(kHomePage) + "\">Corvelle</a></i></small></p>\r\n";
}

std::string ListingHead(int64_t now) {
  return "HTTP/1.0 200 OK\r\nDate: " + HeaderDate(now) + "\r\nContent-Type: text/html\r\nServer: " +
         std::string(kServerName) + "\r\n\r\n";
}

std::string ListingBody(const SharedFiles& files, std::string_view loginName) {
  const std::string owner = HtmlEscape(loginName);
  std::string page = "<html><head><title>" + owner + "'s Directory Listing</title></head><body><h1>" + owner +
                     "'s Directory Listing</h1><hr><pre>\r\n";
  for (const SharedFile& file : files.Rows()) {
    char size[16];
    // "%12.12s" pads on the left to twelve places and cuts anything longer to twelve: 1234567
    // becomes three spaces and then "1,234,567".
    std::snprintf(size, sizeof size, "%12.12s", WithCommas(file.size).c_str());
    // The link is URL-encoded and the shown name is HTML-escaped, so a name holding "&" or "<"
    // both links and displays as itself.
    page += std::string(size) + " <a href=\"" + UrlEncode(file.name, true) + "\">" + HtmlEscape(file.name) +
            "</a>\r\n";
  }
  page += "</pre>\r\n<hr>\r\n" + WithCommas(files.TotalSize()) + " bytes in " + WithCommas(files.Rows().size()) +
          " files\r\n<hr>\r\n" + PoweredBy() + "</body></html>";
  return page;
}

std::string FileHead(int64_t now, int64_t modified, std::optional<int64_t> expires, uint64_t length,
                     std::string_view type, std::string_view extra) {
  std::string head = "HTTP/1.0 200 OK\r\nDate: " + HeaderDate(now) + "\r\nLast-Modified: " + HeaderDate(modified) +
                     "\r\n";
  if (expires) head += "Expires: " + HeaderDate(*expires) + "\r\n";
  head += "Content-Length: " + std::to_string(length) + "\r\nContent-Type: " + std::string(type) + "\r\n";
  // Appended as it stands, so each extra line must already end in CR LF, as WebcamRefreshLine's
  // does.
  head.append(extra);
  head += "Server: " + std::string(kServerName) + "\r\n\r\n";
  return head;
}

std::string WebcamPage(const WebcamPageFacts& f) {
  const std::string owner = HtmlEscape(f.loginName);
  // The random hex after "?" changes the link's URL each time the page is built, so a click
  // fetches it anew.
  std::string page = "<html><head><title>Corvelle WebCam</title></head>\r\n<body>\r\n<h1>" + owner +
                     "'s Web Cam</h1>\r\n<a href=\"" + std::string(kWebcamPageName) + "?" + Hex(f.random) +
                     "\"><img src=\"" + UrlEncode(f.pictureName, true) + "\" border=\"10\"></a>\r\n<p>" + f.caption +
                     "</p>\r\n<p>";
  // With a refresh of zero the sentence is left out and only the click hint remains.
  if (f.refreshSeconds != 0) page += "This image refreshes every " + std::to_string(f.refreshSeconds) + " seconds or ";
  page += "You can click the picture to refresh.</p>\r\n<p><small>" + HeaderDate(f.now) + "</small></p>\r\n<hr>\r\n" +
          PoweredBy() + "</body></html>";
  return page;
}

std::string WebcamRefreshLine(const WebcamPageFacts& f) {
  // The empty string makes FileHead add no line. With 30 seconds and random 0x1A2B the result is
  // "Refresh: 30; URL=MYWEBCAM.HTML?r1A2B" and CR LF.
  if (f.refreshSeconds == 0) return {};
  return "Refresh: " + std::to_string(f.refreshSeconds) + "; URL=" + std::string(kWebcamPageName) + "?r" +
         Hex(f.random) + "\r\n";
}

}  // namespace http
