#include "core/display_transcript.h"

#include "core/chars.h"
#include "core/display.h"
#include "core/display_rtf.h"
#include "core/text_format.h"
#include "platform/files.h"

namespace {

constexpr char kHeaderStart[] = "{\\rtf1 bgcolor=";
constexpr size_t kHeaderScan = 79;

std::string_view Extension(std::string_view path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("\\/");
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
  char last = out.back();
  if (last == '\n' || last == '\r' || last == '\0' || last == ' ')
    out.back() = '}';
  else
    out += '}';
  return out;
}

TranscriptContent ParseTranscript(std::string_view file, TranscriptType type) {
  TranscriptContent content;
  content.rtf = type != TranscriptType::Txt;
  if (!content.rtf) {
    content.data = std::string(file);
    content.readBytes = file.size();
    return content;
  }
  size_t start = 0;
  std::string_view head = file.substr(0, kHeaderScan);
  if (head.substr(0, sizeof kHeaderStart - 1) == kHeaderStart) {
    uint32_t colour = 0;
    for (size_t i = sizeof kHeaderStart - 1; i < head.size() && IsHexDigit(static_cast<unsigned char>(head[i])); ++i) {
      char c = head[i];
      colour = colour << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    content.background = colour & 0xFFFFFF;
    size_t lf = head.find('\n');
    start = lf == std::string_view::npos ? head.size() : lf + 1;
  }
  std::string_view body = file.substr(start);
  RtfCheck check = CheckRtf(body);
  content.data = SoundRtf(body, check);
  content.readBytes = start + check.soundLength;
  content.problem = check.problem;
  return content;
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

bool ViewTranscript(platform::Window window, const std::string& path) {
  std::shared_ptr<Display> display = FindDisplay(window);
  if (!display) return false;
  display->Clear();
  ChatPrintf(window, LineStyle::Text, "Reading '%s' ...\r\n", path.c_str());
  std::optional<std::string> file = platform::ReadWholeFile(path);
  if (!file) return false;
  TranscriptContent content = ParseTranscript(*file, TranscriptTypeOf(path));
  display->SetBackground(content.background);
  display->Load(content.data, content.rtf);
  if (!content.problem.empty()) {
    std::string shown = display->Content(false);
    bool midLine = !shown.empty() && shown.back() != '\n' && shown.back() != '\r';
    ChatPrintf(window, LineStyle::Error, "%serrors in view transcript, read %ld bytes, code 0x%X (%s)\r\n",
               midLine ? "\r\n" : "", static_cast<long>(content.readBytes), 1u, content.problem.c_str());
  }
  return true;
}
