#include "core/transcript_reader.h"

#include <algorithm>

#include "core/chars.h"
#include "core/display_writer.h"
#include "core/numbers.h"

namespace {

constexpr std::string_view kHeaderStart = "{\\rtf1 bgcolor=";

// Appends `run`, joined to the last run when their formats are equal.
void AppendRun(std::vector<DisplayRun>& runs, DisplayRun&& run) {
  if (!runs.empty() && runs.back().format == run.format)
    runs.back().text += run.text;
  else
    runs.push_back(std::move(run));
}

// The first `count` bytes of the runs' text, taken from `runs` with their formats.
std::vector<DisplayRun> TakeFront(std::vector<DisplayRun>& runs, size_t count) {
  std::vector<DisplayRun> front;
  size_t whole = 0;
  while (whole < runs.size() && count >= runs[whole].text.size()) count -= runs[whole++].text.size();
  front.assign(std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.begin() + whole));
  runs.erase(runs.begin(), runs.begin() + whole);
  if (count > 0) {
    front.push_back(DisplayRun{runs.front().format, runs.front().text.substr(0, count), -1});
    runs.front().text.erase(0, count);
  }
  return front;
}

// Where a batch of `runs` holding `total` bytes ends: after the last line
// feed; with none, when the line is already too long, before any "{" among
// its last bytes (so a rich-text header is never cut in two); else nothing.
size_t BatchEnd(const std::vector<DisplayRun>& runs, size_t total) {
  size_t end = total;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    end -= run->text.size();
    size_t lf = run->text.rfind('\n');
    if (lf != std::string::npos) return end + lf + 1;
  }
  if (total <= kMaxTranscriptLineBytes) return 0;
  constexpr size_t kLongestHeader = 6;  // "{\urtf"
  size_t cut = total, at = total;
  for (auto run = runs.rbegin(); run != runs.rend() && total - at < kLongestHeader - 1; ++run) {
    for (size_t i = run->text.size(); i-- > 0 && total - at < kLongestHeader - 1;) {
      --at;
      if (run->text[i] == '{') cut = at;
    }
  }
  return cut;
}

}  // namespace

CharFormat PlainTranscriptFormat() {
  CharFormat format;
  format.SetFace("System");
  return format;
}

TranscriptReader::TranscriptReader(TranscriptType type) {
  if (type == TranscriptType::Txt)
    headDone_ = true;
  else
    rtf_ = std::make_unique<RtfReader>();
}

void TranscriptReader::Feed(std::string_view piece) {
  if (ended_) return;
  if (headDone_) {
    Body(piece);
    return;
  }
  size_t taken = std::min(piece.size(), kTranscriptHeadBytes - head_.size());
  head_.append(piece.substr(0, taken));
  if (head_.size() < kTranscriptHeadBytes) return;
  DecideHead();
  Body(piece.substr(taken));
}

void TranscriptReader::Finish() {
  if (ended_) return;
  if (!headDone_) DecideHead();
  if (rtf_) {
    rtf_->Finish();
    TakeRtfRuns();
  } else if (pendingCr_) {
    pendingCr_ = false;
    AppendRun(pending_, DisplayRun{PlainTranscriptFormat(), "\r\n", -1});
    pendingBytes_ += 2;
  }
  ended_ = true;
}

void TranscriptReader::DecideHead() {
  headDone_ = true;
  std::string head;
  head.swap(head_);
  if (std::string_view(head).substr(0, kHeaderStart.size()) == kHeaderStart) {
    uint32_t colour = 0;
    for (size_t i = kHeaderStart.size(); i < head.size() && IsHexDigit(static_cast<unsigned char>(head[i])); ++i)
      colour = colour << 4 | static_cast<uint32_t>(HexDigitValue(static_cast<unsigned char>(head[i])));
    background_ = colour & 0xFFFFFF;
    size_t lf = head.find('\n');
    headerBytes_ = lf == std::string::npos ? head.size() : lf + 1;
  }
  Body(std::string_view(head).substr(headerBytes_));
}

void TranscriptReader::Body(std::string_view bytes) {
  if (!rtf_) {
    PlainText(bytes);
    return;
  }
  rtf_->Feed(bytes);
  TakeRtfRuns();
}

void TranscriptReader::TakeRtfRuns() {
  for (DisplayRun& run : rtf_->TakeRuns()) {
    pendingBytes_ += run.text.size();
    AppendRun(pending_, std::move(run));
  }
}

// Line ends become CR LF: CR LF, a lone CR and a lone LF alike (a CR at the end
// of one piece waits for the next).
void TranscriptReader::PlainText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + 2);
  for (char c : bytes) {
    if (pendingCr_) {
      pendingCr_ = false;
      text += "\r\n";
      if (c == '\n') continue;
    }
    if (c == '\r')
      pendingCr_ = true;
    else if (c == '\n')
      text += "\r\n";
    else
      text += c;
  }
  plainBytes_ += bytes.size();
  if (text.empty()) return;
  pendingBytes_ += text.size();
  AppendRun(pending_, DisplayRun{PlainTranscriptFormat(), std::move(text), -1});
}

std::vector<DisplayRun> TranscriptReader::TakeRuns() {
  size_t end = ended_ ? pendingBytes_ : BatchEnd(pending_, pendingBytes_);
  std::vector<DisplayRun> batch = TakeFront(pending_, end);
  pendingBytes_ -= end;
  NeutraliseRichTextHeaders(batch);
  return batch;
}

size_t TranscriptReader::ReadBytes() const { return rtf_ ? headerBytes_ + rtf_->SoundLength() : plainBytes_; }
