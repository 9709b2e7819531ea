#pragma once
// The display seam. Everything that writes into a chat display goes through the
// small Display interface; the Windows build implements it over the rich edit
// control (or the plain edit fallback), tests over a memory display that
// records every run of text with its format. A display is found from its
// window handle, so workers can write to a window they only know by handle.
#include <cstdint>
#include <string_view>

#include "platform/post.h"

// The 27 line styles of the chat displays, in their stored order.
enum class LineStyle : int {
  Name, Speak, Self, Tattoo, Chat, BudTxt, Thought, Emote, Smiley, Links, Private, Invite, BudMov, Buddy,
  Away, Arrive, Depart, Advert, Filter, Ignore, Gossip, Error, Text, Ymail, Yahoo, Unknown, Debug,
};
inline constexpr int kLineStyleCount = 27;

// A character format: the attributes one run of text is shown with.
struct CharFormat {
  char face[32] = "Arial";
  int pointSize = 10;
  uint32_t colour = 0x000000;     // 0x00BBGGRR
  uint32_t background = 0xFFFFFFFF;  // 0xFFFFFFFF: automatic
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool link = false;
  bool protect = false;
  bool superscript = false;
  int charset = 0;
  bool operator==(const CharFormat&) const = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // The format of the text inserted next.
  virtual void SetFormat(const CharFormat& format) = 0;
  // Appends text at the end (CR LF ends a line).
  virtual void InsertText(std::string_view text) = 0;
  // Appends a picture (a smiley, by its number).
  virtual void InsertPicture(int picture) = 0;
  virtual int LineCount() = 0;
  virtual void RemoveFirstLines(int count) = 0;
  virtual void ScrollToEnd() = 0;
};

// Connects a window handle with its display (nullptr disconnects).
void AttachDisplay(platform::Window window, Display* display);
// The display of a window, or nullptr when the window has none.
Display* FindDisplay(platform::Window window);

// The format a line style is shown in.
CharFormat StyleFormat(LineStyle style);

// Appends `text` to the window's display in `style`. Text is written as it
// stands: a caller that wants a line includes its CR LF. A window without a
// display takes nothing.
void ChatPrint(platform::Window window, LineStyle style, std::string_view text);
