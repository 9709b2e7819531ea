#pragma once
// RTF read back into the runs of a display, a piece at a time. The reader
// takes the text in pieces of any size, split anywhere (inside a control word,
// a hex escape or binary data), and keeps only what it must: the token cut by
// the end of a piece (a few dozen bytes at most), the group stack (at most
// kMaxRtfDepth deep), and the font and colour tables (bounded too).
//
// Only text and character formats come out: fonts, sizes, colours, bold,
// italic, underline, strike-out, superscript, baseline offset, protected;
// "\par" and "\line" become CR LF. Everything a document can embed besides
// text (objects, pictures, fields, shapes, and every "\*" destination) is
// dropped with its whole group, so nothing in a file becomes more than the
// text of a display line. A damaged text is read as far as it is sound.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"

inline constexpr int kMaxRtfDepth = 1000;
// Longest control word (letters) and numeric parameter (digits) taken.
inline constexpr size_t kMaxRtfWord = 32, kMaxRtfDigits = 10;

class RtfReader {
 public:
  RtfReader();
  // Takes the next piece of the text. Ignored once the reader has stopped.
  void Feed(std::string_view piece);
  // The text has ended: a document still open is cut short.
  void Finish();
  // True once the document's outermost group closed or a fault stopped the
  // reading; what follows is not read.
  bool Stopped() const { return stopped_; }
  // The runs read so far; the reader keeps none of them.
  std::vector<DisplayRun> TakeRuns() { return std::move(runs_); }

  // Bytes of the text that are sound: through the document's closing brace,
  // or up to the fault.
  size_t SoundLength() const { return soundLength_; }
  // Groups open where the sound part ends.
  int OpenGroups() const { return openGroups_; }
  // Why the reading stopped short; empty while the text is sound.
  const std::string& Problem() const { return problem_; }

 private:
  struct Token;
  enum class Dest { Text, Fonts, Colours, Skip };
  struct State {
    CharFormat format;
    Dest dest = Dest::Text;
    int fontNumber = 0;
  };
  struct Font {
    std::string name;
    uint8_t charset = 0;
    uint8_t pitchAndFamily = 0;
  };

  // Reads the tokens of `text`, which starts `base_` bytes into the whole;
  // with `final` the text ends there.
  void Read(std::string_view text, bool final);
  // Takes one token at `pos`; false when the token may go on past the end of
  // a text that is not final.
  bool Scan(std::string_view text, size_t pos, bool final, Token* token) const;
  void Stop(size_t at, const char* problem);
  void OnToken(const Token& token);
  void OnWord(std::string_view word, bool hasParam, long param);
  void OnSymbol(char c);
  void OnText(std::string_view bytes);
  void Unicode(long number);
  void ApplyFont(int number);
  void ApplyColour(int index, uint32_t* colour, bool* automatic);
  Font* FontEntry(int number);
  void Text(std::string_view text);

  static constexpr uint32_t kAuto = 0xFFFFFFFF;
  // Read state.
  std::string carry_;           // the start of a token cut by the end of the last piece
  size_t base_ = 0;             // bytes of the whole text before the current piece
  size_t binaryLeft_ = 0;       // "\bin" data still to skip
  size_t binaryStart_ = 0;      // where that "\bin" began
  bool headerChecked_ = false;
  bool headerRead_ = false;     // a control word was read
  bool groupStart_ = false;     // the last token opened a group
  bool stopped_ = false;
  size_t soundLength_ = 0;
  int openGroups_ = 0;
  std::string problem_;
  // Document state.
  std::vector<State> state_;
  std::map<int, Font> fontTable_;
  std::vector<uint32_t> colourTable_;  // by index; kAuto for an empty entry
  uint32_t colour_ = 0;
  bool colourSeen_ = false;
  int skipChars_ = 0;
  std::vector<DisplayRun> runs_;
};

// The whole of `rtf` read at once.
std::vector<DisplayRun> RtfToRuns(std::string_view rtf);
