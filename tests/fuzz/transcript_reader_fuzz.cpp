// Transcript files of any bytes: the reader takes what is sound and stops
// there; what it reads, written out again as RTF, is sound and reads back to
// the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/display_rtf.h"
#include "core/display_transcript.h"

namespace {

std::string TextOf(const std::vector<DisplayRun>& runs) {
  std::string text;
  for (const DisplayRun& run : runs) text += run.text;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  TranscriptContent content = ParseTranscript(file, TranscriptType::Cvt);
  if (content.readBytes > size) std::abort();
  if (!content.data.empty() && !CheckRtf(content.data).Sound()) std::abort();
  std::vector<DisplayRun> runs = RtfToRuns(content.data);
  std::string again = RunsToRtf(runs);
  if (!CheckRtf(again).Sound()) std::abort();
  if (TextOf(RtfToRuns(again)) != TextOf(runs)) std::abort();
  TranscriptContent text = ParseTranscript(file, TranscriptType::Txt);
  if (text.data != file) std::abort();
  return 0;
}
