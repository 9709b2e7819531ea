/*
 * Works out a transcript's type from its file name, then builds and saves its bytes.
 * SaveTranscript finds the window's display and picks the type with TranscriptTypeOf. It asks the
 * display for RTF or plain content, and for RTF types BuildTranscript wraps that content in the
 * header's group. The result is written atomically and the outcome is reported in the same
 * display.
 */
#include "core/display_transcript.h"

#include "core/chars.h"
#include "core/display.h"
#include "core/text_format.h"
#include "platform/files.h"

namespace {

std::string_view Extension(std::string_view path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("\\/");
  // A dot before the last slash belongs to a directory name, so "dir.d/name" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

TranscriptType TranscriptTypeOf(std::string_view path) {
  std::string ext = LowerCase(Extension(path));
  if (ext == ".txt" || ext == ".log") return TranscriptType::Txt;
  if (ext == ".rtf") return TranscriptType::Rtf;
  return TranscriptType::Cvt;
}

std::string WithTranscriptExtension(std::string_view path, TranscriptType type) {
  std::string name(path);
  size_t slash = name.find_last_of("\\/");
  // Any dot after the last slash leaves the name unchanged, so "log.v1" gets no extension added.
  // kExtensions must follow the order of TranscriptType.
  if (name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos) return name;
  static const char* const kExtensions[] = {".cvt", ".rtf", ".txt"};
  return name + kExtensions[static_cast<int>(type)];
}

std::string TranscriptHeader(uint32_t background) {
  return FormatString("{%s%06lX\\par\r\n", "\\rtf1 bgcolor=", static_cast<unsigned long>(background & 0xFFFFFF));
}

std::string BuildTranscript(TranscriptType type, uint32_t background, std::string_view content) {
  if (type == TranscriptType::Txt) return std::string(content);
  std::string out = TranscriptHeader(background);
  out.append(content);
  // The header makes out non-empty, so back() is valid even for empty content. For example,
  // content "a\r\n" ends up as "a\r}".
  char last = out.back();
  if (last == '\n' || last == '\r' || last == '\0' || last == ' ')
    out.back() = '}';
  else
    out += '}';
  return out;
}

bool SaveTranscript(platform::Window window, const std::string& path) {
  std::shared_ptr<Display> display = FindDisplay(window);
  if (!display) return false;
  TranscriptType type = TranscriptTypeOf(path);
  std::string data = BuildTranscript(type, display->Traits().background, display->Content(type != TranscriptType::Txt));
  bool written = platform::WriteFileAtomic(path, data);
  if (written)
    ChatPrintf(window, LineStyle::Error, "*** Wrote %lu bytes to %s\r\n", static_cast<unsigned long>(data.size()),
               path.c_str());
  else
    ChatPrintf(window, LineStyle::Error, "*** Failed to write %s\r\n", path.c_str());
  return written;
}
