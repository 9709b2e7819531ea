/*
 * Drives a TranscriptLoad. The constructor opens the file and checks its size. Each Step then
 * feeds one piece to the TranscriptReader and writes the runs it releases to the window's display.
 * This goes on until the file ends, grows past the limit or the reader stops. End then settles
 * Loaded or Damaged and reports why.
 */
#include "core/transcript_load.h"

#include <algorithm>

#include "core/settings.h"
#include "platform/files.h"

namespace {
// The code of the error line for a text that is not sound.
constexpr unsigned kDamagedCode = 1;
constexpr unsigned long kMegabyte = 1024 * 1024;
}  // namespace

TranscriptLoad::TranscriptLoad(platform::Window window, std::string path)
    : window_(window), path_(std::move(path)), reader_(TranscriptTypeOf(path_)) {
  std::shared_ptr<Display> display = FindDisplay(window_);
  if (!display) {
    result_ = Result::Gone;
    return;
  }
  display->Clear();
  ChatPrintf(window_, LineStyle::Text, "Reading '%s' ...\r\n", path_.c_str());
  platform::OpenFailure failure;
  file_ = platform::OpenForReading(path_, failure);
  if (!file_) {
    result_ = Result::CannotOpen;
    return;
  }
  if (file_->Size() > kMaxTranscriptBytes) {
    result_ = Result::TooLarge;
    // Rounds up, so a file of 4 MB plus one byte reports 5 MB rather than the limit itself.
    unsigned long megabytes = static_cast<unsigned long>((file_->Size() + kMegabyte - 1) / kMegabyte);
    ChatPrintf(window_, LineStyle::Error,
               "*** %s is too large to view: it has %lu MB, and the transcript viewer shows files of up to %lu MB\r\n",
               path_.c_str(), megabytes, static_cast<unsigned long>(kMaxTranscriptBytes / kMegabyte));
    return;
  }
  piece_.resize(kTranscriptPieceBytes);
}

bool TranscriptLoad::Step() {
  if (result_ != Result::Loading) return false;
  std::shared_ptr<Display> display = FindDisplay(window_);
  if (!display) {
    result_ = Result::Gone;
    return false;
  }
  long got = 0;
  if (!reader_.Stopped()) {
    got = file_->Read(piece_.data(), static_cast<int>(piece_.size()));
    if (got < 0) {
      readError_ = platform::LastFileError();
      got = 0;
    }
    // taken_ never exceeds kMaxTranscriptBytes, so room cannot wrap. A file that passed the size
    // check at opening may still yield more bytes while it is read.
    uint64_t room = kMaxTranscriptBytes - taken_;
    if (static_cast<uint64_t>(got) > room) {  // the file grew while it was read
      grewPastLimit_ = true;
      got = static_cast<long>(room);
    }
    taken_ += static_cast<uint64_t>(got);
    reader_.Feed(std::string_view(piece_.data(), static_cast<size_t>(got)));
  }
  // A zero read ends the load; a failed read counts as zero here, and so does a stopped reader.
  // Finish then makes the reader release everything it still holds.
  bool ended = got == 0 || grewPastLimit_ || reader_.Stopped();
  if (ended) reader_.Finish();
  Show(*display, reader_.TakeRuns());
  if (!ended) return true;
  End(*display);
  return false;
}

// The file's content (or the report of its end) replaces "Reading ...".
void TranscriptLoad::Begin(Display& display) {
  if (begun_) return;
  display.Clear();
  display.SetBackground(reader_.Background());
  begun_ = true;
}

void TranscriptLoad::Show(Display& display, std::vector<DisplayRun> runs) {
  if (runs.empty()) return;
  Begin(display);
  const std::string& last = runs.back().text;
  // Remembered so End can start its error line on a fresh line when the shown text stopped
  // mid-line.
  endsLine_ = !last.empty() && last.back() == '\n';
  DisplayLine line;
  line.runs = std::move(runs);
  display.Write(line);
}

void TranscriptLoad::End(Display& display) {
  // Called here too, so an empty file still replaces "Reading ..." and sets the background.
  Begin(display);
  std::string problem = reader_.Problem();
  unsigned code = kDamagedCode;
  if (readError_) {
    problem = "the file could not be read: " + platform::FileErrorText(readError_);
    // A read failure reports the system's code in hexadecimal instead of kDamagedCode.
    code = static_cast<unsigned>(readError_);
  } else if (grewPastLimit_) {
    problem = "the file grew past the size the viewer shows";
  }
  if (problem.empty()) {
    result_ = Result::Loaded;
    // Only a fully sound load is remembered as the transcript to reopen.
    WriteIniString("Options", "Transcript", path_.c_str());
    return;
  }
  result_ = Result::Damaged;
  ChatPrintf(window_, LineStyle::Error, "%serrors in view transcript, read %ld bytes, code 0x%X (%s)\r\n",
             endsLine_ ? "" : "\r\n", static_cast<long>(reader_.ReadBytes()), code, problem.c_str());
}
