/*
 * Looks up a content type by searching a fixed table in which each row keeps all of its extensions
 * in one dot-separated string. The name's extension is wrapped in dots and sought as a substring
 * of each row, ignoring case.
 */
#include "services/http_mime.h"

#include <string>

#include "services/http_text.h"

namespace http {
namespace {

struct MimeRow {
  std::string_view type;
  // The dots on both sides stop a short extension from matching inside a longer one: ".mp." is not
  // found in ".mpeg.".
  std::string_view extensions;  // each with a dot before and after it
};

constexpr MimeRow kMimeRows[] = {
    {"text/html", ".html.htm."},
    {"text/plain", ".txt.text.me."},
    {"image/gif", ".gif."},
    {"image/jpeg", ".jpg.jpeg.jpe.pjp.jfif.pjpeg."},
    {"image/png", ".png."},
    {"image/tiff", ".tiff.tif."},
    {"image/x-ms-bmp", ".bmp."},
    {"image/x-xbitmap", ".xbm."},
    {"image/x-xpixmap", ".xpm."},
    {"image/x-xwindowdump", ".xwd."},
    {"video/mpeg", ".mpeg.mpg.mpe."},
    {"video/quicktime", ".qt.mov."},
    {"video/x-msvideo", ".avi."},
    {"video/x-sgi-movie", ".movie."},
    {"audio/basic", ".au.snd."},
    {"audio/midi", ".mid.midi.kar."},
    {"audio/mpeg", ".mpga.mp2.mp3."},
    {"audio/x-aiff", ".aif.aiff.aifc."},
    {"audio/x-pn-realaudio", ".ram."},
    {"audio/x-pn-realaudio-plugin", ".rpm."},
    {"audio/x-realaudio", ".ra."},
    {"audio/x-wav", ".wav."},
    {"application/pdf", ".pdf."},
    {"application/postscript", ".ai.eps.ps."},
    {"application/zip", ".zip."},
};

}  // namespace

std::string_view MimeType(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return kDefaultMimeType;
  std::string_view extension = name.substr(dot + 1);
  // Extensions of one character or more than six characters never reach the table.
  if (extension.size() < 2 || extension.size() > 6) return kDefaultMimeType;
  std::string needle = "." + std::string(extension) + ".";
  for (const MimeRow& row : kMimeRows) {
    // Slides the needle over every offset. For "a.TIF" the needle ".TIF." matches ".tif." at
    // offset 5 of ".tiff.tif.", giving image/tiff.
    for (size_t at = 0; at + needle.size() <= row.extensions.size(); ++at)
      if (EqualsNoCase(row.extensions.substr(at, needle.size()), needle)) return row.type;
  }
  return kDefaultMimeType;
}

}  // namespace http
