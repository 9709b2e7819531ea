#pragma once
// A transcript file read in pieces into the runs of a display. A Corvelle
// transcript (.cvt) or RTF file may begin with the line that records the
// display's background; the rest is RTF, read by RtfReader as far as it is
// sound. A plain-text file (.txt, .log) is text in one format, its line ends
// made CR LF. The runs come out a batch at a time, cut at line ends where the
// text has them, and any rich-text header the text spells is neutralised as in
// every line a display shows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "core/display_transcript.h"
#include "core/rtf_reader.h"

// Beyond this many bytes without a line end, a batch ends anyway.
inline constexpr size_t kMaxTranscriptLineBytes = 16 * 1024;
// The first line of an RTF transcript is looked for in this many bytes.
inline constexpr size_t kTranscriptHeadBytes = 79;

// The format plain-text transcripts are shown in: the system font.
CharFormat PlainTranscriptFormat();

class TranscriptReader {
 public:
  explicit TranscriptReader(TranscriptType type);
  // Takes the next piece of the file (of any size, split anywhere).
  void Feed(std::string_view piece);
  // The file has ended.
  void Finish();
  // True once the reader wants no more of the file: the document closed or a
  // fault stopped it.
  bool Stopped() const { return rtf_ && rtf_->Stopped(); }
  // True once the background is known (the first line of an RTF file was
  // looked at; at once for plain text). White when the file does not say.
  bool BackgroundKnown() const { return headDone_; }
  uint32_t Background() const { return background_; }
  // The runs ready to be shown: whole lines while the file goes on (a line
  // longer than kMaxTranscriptLineBytes is cut), everything once it has ended.
  std::vector<DisplayRun> TakeRuns();
  // Bytes of the file that were read as sound.
  size_t ReadBytes() const;
  // Why reading stopped short; empty while the file is sound.
  std::string Problem() const { return rtf_ ? rtf_->Problem() : std::string(); }

 private:
  void Body(std::string_view bytes);
  void PlainText(std::string_view bytes);
  void TakeRtfRuns();
  // Takes the background line from the head (the first kTranscriptHeadBytes,
  // or less at the end of the file) and reads on behind it.
  void DecideHead();

  std::unique_ptr<RtfReader> rtf_;  // null for plain text
  bool ended_ = false;
  // The head of an RTF file until it is decided.
  bool headDone_ = false;
  std::string head_;
  size_t headerBytes_ = 0;   // bytes of the background line
  uint32_t background_ = 0xFFFFFF;
  // Plain text.
  size_t plainBytes_ = 0;
  bool pendingCr_ = false;
  // Runs read but not yet taken.
  std::vector<DisplayRun> pending_;
  size_t pendingBytes_ = 0;
};

