/*
 * Checks the text helpers the HTTP service uses: dates for headers, numbers with thousands commas,
 * HTML escaping, and the MIME type chosen from a file name's extension.
 */
#include <gtest/gtest.h>

#include "services/http_mime.h"
#include "services/http_text.h"

namespace {

TEST(HttpText, HeaderDatesAreGmtWithShortNamesAndNoLeadingZeroDay) {
  struct Row {
    int64_t unix;
    const char* text;
  } rows[] = {
      {0, "Thu, 1 Jan 1970 00:00:00 GMT"},
      {784111777, "Sun, 6 Nov 1994 08:49:37 GMT"},
      {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},
      {1700000000, "Tue, 14 Nov 2023 22:13:20 GMT"},
      {4102444799, "Thu, 31 Dec 2099 23:59:59 GMT"},
      {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
  };
  // Covers the epoch, a leap day, a time before 1970 and a single-digit day, which is written
  // without a leading zero.
  for (const Row& row : rows) EXPECT_EQ(http::HeaderDate(row.unix), row.text) << row.unix;
}

TEST(HttpText, ThousandsCommasAndEscapes) {
  struct Row {
    uint64_t value;
    const char* text;
  } rows[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
              {18446744073709551615ULL, "18,446,744,073,709,551,615"}};
  // Even the largest 64-bit value gets every comma.
  for (const Row& row : rows) EXPECT_EQ(http::WithCommas(row.value), row.text);
  // An apostrophe is left as it is, while &, <, > and the double quote are escaped.
  EXPECT_EQ(http::HtmlEscape("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d'");
}

TEST(HttpMime, TypeComesFromTheLastExtensionWithoutRegardToCase) {
  struct Row {
    const char* name;
    const char* type;
  } rows[] = {
      {"index.html", "text/html"},       {"PAGE.HTM", "text/html"},         {"read.me", "text/plain"},
      {"notes.TXT", "text/plain"},       {"CAM.JPEG", "image/jpeg"},        {"cam.JPG", "image/jpeg"},
      {"x.pjpeg", "image/jpeg"},         {"x.png", "image/png"},            {"x.tif", "image/tiff"},
      {"x.bmp", "image/x-ms-bmp"},       {"clip.movie", "video/x-sgi-movie"}, {"x.mov", "video/quicktime"},
      {"song.KAR", "audio/midi"},        {"a.tar.zip", "application/zip"},  {"doc.ps", "application/postscript"},
      {"x.rpm", "audio/x-pn-realaudio-plugin"}, {"x.ram", "audio/x-pn-realaudio"}, {"x.ra", "audio/x-realaudio"},
      // Too short, too long, missing, partial or unknown: the default.
      {"x.j", "application/octet-stream"},   {"x.abcdefg", "application/octet-stream"},
      {"noextension", "application/octet-stream"}, {"x.", "application/octet-stream"},
      {"x.xt", "application/octet-stream"},  {"x.tm", "application/octet-stream"},
      {"x.exe", "application/octet-stream"}, {"x.html.exe", "application/octet-stream"},
  };
  // Only the last extension counts, so a.tar.zip is a zip while x.html.exe gets the default. Case
  // is ignored, and a part of a known extension, such as xt or tm, is not matched.
  for (const Row& row : rows) EXPECT_EQ(http::MimeType(row.name), row.type) << row.name;
}

}  // namespace
