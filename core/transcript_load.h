#pragma once
// Loading a transcript file into a display for the transcript viewer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/transcript_reader.h"
#include "platform/folder_files.h"
#include "platform/post.h"

// The largest transcript file the viewer shows. A display keeps far more
// than the file in memory: Wine's rich edit control takes about 85 bytes for
// each byte of a transcript (measured), so 4 MB become some 350 MB of the
// program's 2 GB, and take half a minute to load here. A display saved at its
// usual 1000 lines is a few hundred kilobytes, and some 20000 lines stay
// below the limit; a much larger file would exhaust the program's memory.
inline constexpr uint64_t kMaxTranscriptBytes = 4ull << 20;
// Bytes read from the file in one step: the control inserts that much in a
// few tens of milliseconds here, so the window answers between steps.
inline constexpr size_t kTranscriptPieceBytes = 8 * 1024;

// A transcript loading into the display of a window a piece at a time, so that
// the window stays responsive between pieces and memory stays bounded however
// large the file. The text reaches the display only as runs of text and
// format (TranscriptReader), never as the file's own rich text, so nothing in
// a file can become an object, a picture or an active link.
class TranscriptLoad {
 public:
  enum class Result {
    Loading,
    Loaded,      // the whole file was shown; its path is now [Options] Transcript
    Damaged,     // shown as far as it was sound; the display says where it stopped
    CannotOpen,  // only "Reading ..." is shown (the caller tells the user)
    TooLarge,    // refused; the display says why
    Gone,        // the window has no display (any more)
  };

  // Empties the display of `window`, shows "Reading '%s' ..." and opens
  // `path`; a file larger than kMaxTranscriptBytes is refused.
  TranscriptLoad(platform::Window window, std::string path);
  // Reads the next piece and shows the lines it completes: false once the
  // load has ended (see GetResult). Nothing in a step dispatches window
  // messages, so the display cannot go away in the middle of one.
  bool Step();
  Result GetResult() const { return result_; }

 private:
  void Begin(Display& display);
  void Show(Display& display, std::vector<DisplayRun> runs);
  void End(Display& display);

  platform::Window window_;
  std::string path_;
  std::unique_ptr<platform::ReadingFile> file_;
  TranscriptReader reader_;
  std::vector<char> piece_;
  uint64_t taken_ = 0;        // bytes read from the file
  long readError_ = 0;        // the system's code when a read failed
  bool grewPastLimit_ = false;
  bool begun_ = false;        // the file's content has replaced "Reading ..."
  bool endsLine_ = true;      // what is shown ends with a line end
  Result result_ = Result::Loading;
};
