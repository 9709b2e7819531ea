#pragma once
// The display seam. Everything that writes into a chat display goes through
// the small Display interface: a line is built on the writing thread as a list
// of runs (text or picture, each with its own character format) and handed to
// the display whole, so lines from two threads never interleave and no format
// is shared between threads. The Windows build implements Display over the
// rich edit control (or the plain edit fallback); tests use a memory display.
//
// Displays are found by window handle through a registry that owns them: a
// writer holds its display for the length of one write, so a display is never
// freed under a worker, and a line for a window that is gone is dropped.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/post.h"

// The 27 line styles of the chat displays, in their stored order.
enum class LineStyle : int {
  Name, Speak, Self, Tattoo, Chat, BudTxt, Thought, Emote, Smiley, Links, Private, Invite, BudMov, Buddy,
  Away, Arrive, Depart, Advert, Filter, Ignore, Gossip, Error, Text, Ymail, Yahoo, Unknown, Debug,
};
inline constexpr int kLineStyleCount = 27;

// The main display's zoom ([Options] Zoom): a numerator over kZoomDenominator,
// kept within kZoomMin..kZoomMax.
inline constexpr int kZoomDenominator = 64;
inline constexpr int kZoomMin = 2;
inline constexpr int kZoomMax = 4096;

// A character format: the attributes one run of text is shown with.
struct CharFormat {
  char face[32] = "Arial";
  int height = 200;                 // twips (points x 20)
  int offset = 0;                   // baseline offset, twips
  uint32_t colour = 0x000000;       // 0x00BBGGRR
  bool autoColour = false;          // the system's text colour instead of `colour`
  uint32_t background = 0xFFFFFF;   // back colour when not automatic
  bool autoBackground = true;       // the display's background
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool link = false;                // part of a link
  bool protect = false;             // protected (links while the Links style is shown)
  bool superscript = false;
  uint8_t charset = 0;              // 2: symbol
  uint8_t pitchAndFamily = 0;

  int PointSize() const { return height / 20; }
  void SetFace(std::string_view name);
  bool operator==(const CharFormat&) const = default;
};

// One run of a line: text in one format, or a picture (a smiley bitmap).
struct DisplayRun {
  CharFormat format;
  std::string text;   // bytes in the display's code page; empty for a picture
  int picture = -1;   // the smiley picture index (0..15), or -1 for text
  bool operator==(const DisplayRun&) const = default;
};

// A whole line as it is handed to a display.
struct DisplayLine {
  std::vector<DisplayRun> runs;
  // Main display with [Options] Trim: a final CR LF is held back and written
  // before the next line, so the display never ends with an empty line.
  bool holdFinalBreak = false;
  // Trim to this many lines (minus a tenth) when the count exceeds it; 0 never.
  int maxLines = 0;

  void AddText(const CharFormat& format, std::string_view text);
  void AddPicture(const CharFormat& format, int picture);
  std::string Text() const;
  bool Empty() const { return runs.empty(); }
};

// What a writer must know about a display to build its lines. Shared between
// threads, so every field is atomic.
struct DisplayTraits {
  std::atomic<bool> plainEdit{false};       // no styles, no smileys, permissions 0
  std::atomic<bool> mainDisplay{false};     // the chat display of the main window
  std::atomic<bool> contrast{false};        // colours are corrected against the background
  std::atomic<uint32_t> background{0xFFFFFF};
  std::atomic<int> permissions{255};        // escape permissions (main display: [Options] Style)
};

class Display {
 public:
  virtual ~Display() = default;
  DisplayTraits& Traits() { return traits_; }

  // Writes one whole line at the end: any held line break first, then the
  // runs, then trimming. Callable from any thread; lines never interleave.
  virtual void Write(const DisplayLine& line) = 0;
  // The number of chat lines (line feeds written, minus those trimmed).
  virtual int LineCount() = 0;
  // Empties the display.
  virtual void Clear() = 0;
  // Shows the end of the text (unless the user is reading or selecting).
  virtual void ScrollToEnd() = 0;
  // The content as RTF (without pictures) or as plain text; the user-interface
  // thread only for the Windows displays.
  virtual std::string Content(bool rtf) = 0;
  // The display's background colour (0x00BBGGRR).
  virtual void SetBackground(uint32_t colour) { traits_.background = colour & 0xFFFFFF; }
  // The batch-update bracket: between BeginBatch and EndBatch (which may nest,
  // from any thread) the lines written are gathered and shown together once
  // the bracket closes or the display's next repaint comes.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

 private:
  DisplayTraits traits_;
};

// ---- The registry ------------------------------------------------------------

// Registers `display` as the display of `window` (a display may answer to
// several windows: its control and the window that holds it). nullptr forgets.
void RegisterDisplay(platform::Window window, std::shared_ptr<Display> display);
// Registers a display the caller keeps alive for as long as it is attached
// (tests); nullptr forgets.
void AttachDisplay(platform::Window window, Display* display);
// The display of a window, held for the caller, or nullptr when it has none.
std::shared_ptr<Display> FindDisplay(platform::Window window);
// Forgets every window that answers with `display`.
void ForgetDisplay(const Display* display);

// Opens the batch-update bracket of a window's display for its lifetime (the
// dispatcher holds one around every handler). Nothing when the window has none.
class DisplayBatch {
 public:
  explicit DisplayBatch(platform::Window window);
  ~DisplayBatch();
  DisplayBatch(const DisplayBatch&) = delete;
  DisplayBatch& operator=(const DisplayBatch&) = delete;

 private:
  std::shared_ptr<Display> display_;
};

// ---- Writing lines -----------------------------------------------------------

// How a name column is drawn beyond the Name style.
struct NameLook {
  bool buddy = false;        // underlined when [Options] BudUnder is on
  bool bold = false;         // the user list's per-user effects
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

// A line composed from parts (name column, prefix, text), written whole.
class ChatLine {
 public:
  // Text with attribute escapes in a style.
  ChatLine& Add(LineStyle style, std::string_view text);
  // The name column: the sender in the Name style and the separator, laid out
  // by the scheme's Align; underlined for a buddy (BudUnder) or for the user's
  // own name (SelfUnder), plus the look's effects.
  ChatLine& Name(std::string_view user, std::string_view separator, const NameLook& look = {});
  // Ends the line with CR LF.
  ChatLine& End();

  struct Part {
    LineStyle style = LineStyle::Text;
    std::string text;       // the text, or the user of a name column
    bool isName = false;
    NameLook look;
    bool lineEnd = false;
    std::string separator;  // a name column's separator
  };
  const std::vector<Part>& Parts() const { return parts_; }

 private:
  std::vector<Part> parts_;
};

// Writes the parts as one line into the window's display: the text (UTF-8 when
// it is valid UTF-8, else already in the display's code page) is converted to
// the display code page, run through the styled text writer, and handed to the
// display with the held-break and trimming rules. Returns the number of line
// feeds written; 0 when the window has no display. A hidden Error style
// suppresses its parts.
int ChatPrintLine(platform::Window window, const ChatLine& line);
// The same for a line written with `lineBreakPending` (the caller's CR LF is
// held back as if the text had ended with one).
int ChatPrintLine(platform::Window window, LineStyle style, std::string_view text, bool lineBreakPending);
// Appends `text` in `style`. A text that ends in CR LF is one whole line.
void ChatPrint(platform::Window window, LineStyle style, std::string_view text);
// Formats with the program's formatter (at most 64 KiB) and prints.
void ChatPrintf(platform::Window window, LineStyle style, const char* format, ...);

// The format a line style is shown in, in the current scheme.
CharFormat StyleFormat(LineStyle style);
