// Transcript files of any bytes, read in pieces of any size: the first byte
// of the input chooses the type and the piece sizes, the rest is the file.
// Read in pieces, a file reads as it does whole; a batch is never much larger
// than a line may be; the reader never claims more sound bytes than the file
// has; and what it read, written out again as RTF, reads back to the same text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/display_rtf.h"
#include "core/rtf_reader.h"
#include "core/transcript_reader.h"

namespace {

std::string TextOf(const std::vector<DisplayRun>& runs) {
  std::string text;
  for (const DisplayRun& run : runs) text += run.text;
  return text;
}

struct Reading {
  std::string text;
  size_t readBytes = 0;
  std::string problem;
};

// Reads `file` in pieces whose sizes cycle through `sizes`.
Reading Read(std::string_view file, TranscriptType type, const size_t* sizes, size_t count) {
  TranscriptReader reader(type);
  Reading reading;
  size_t largestPiece = 0;
  for (size_t from = 0, i = 0; from < file.size() && !reader.Stopped(); ++i) {
    std::string_view piece = file.substr(from, sizes[i % count]);
    largestPiece = std::max(largestPiece, piece.size());
    reader.Feed(piece);
    from += piece.size();
    std::string batch = TextOf(reader.TakeRuns());
    // A piece of n bytes makes at most 2n bytes of text (plain line ends).
    if (batch.size() > kMaxTranscriptLineBytes + 2 * largestPiece + 2) std::abort();
    reading.text += batch;
  }
  reader.Finish();
  reading.text += TextOf(reader.TakeRuns());
  reading.readBytes = reader.ReadBytes();
  reading.problem = reader.Problem();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  TranscriptType type = choice & 0x80 ? TranscriptType::Txt : TranscriptType::Cvt;
  const size_t whole[] = {file.size() + 1};
  const size_t small[] = {1u + (choice & 7u), 1u + ((choice >> 3) & 15u), 1};
  Reading once = Read(file, type, whole, 1);
  Reading cut = Read(file, type, small, 3);
  if (once.text != cut.text || once.readBytes != cut.readBytes || once.problem != cut.problem) std::abort();
  if (once.readBytes > file.size()) std::abort();
  if (type == TranscriptType::Cvt) {
    std::vector<DisplayRun> runs = RtfToRuns(RunsToRtf({DisplayRun{CharFormat{}, once.text, -1}}));
    if (TextOf(runs) != once.text) std::abort();
  }
  return 0;
}
