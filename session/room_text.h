#pragma once
// Incoming room text, thoughts and emotes: from the room-text event of the
// protocol to the display. HandleRoomText runs the steps in their order; each
// step is a function of its own so that other incoming lines (private
// messages, notices) can use the same ones. The subsystems a line passes
// through are reached through RoomTextPorts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/display.h"
#include "session/client_marker.h"
#include "session/incoming_markup.h"
#include "session/markup_style.h"

// Limits of an incoming line: the text is taken up to kIncomingTextLimit
// bytes, the identification text up to this many, sender names up to 32.
inline constexpr size_t kIdentificationLimit = 512;
inline constexpr size_t kMaxSenderName = 32;

// The settings the steps read.
struct RoomTextSettings {
  uint32_t style = kDefaultStyle;  // [Options] Style
  bool richText = true;            // [Options] RichText: when off, every style is removed
  bool stripMulti = true;          // [Spam] StripMulti: others' line breaks and tabs become spaces
  int depth = 4;                   // [Options] Depth: the colour depth of rendered fades
};

// A room line as the protocol delivers it.
struct IncomingRoomLine {
  std::string_view sender;
  std::string_view text;  // read up to its first zero byte
  LineKind kind = LineKind::Speak;
  // A separate identification text (YCHT field 4); without one the block is
  // looked for at the end of the text.
  std::optional<std::string_view> identification = std::nullopt;
  bool ownLine = false;  // the user's own line (a local echo)
};

// A converted line on its way to the display and the alerts.
struct ShownRoomLine {
  std::string_view sender;
  LineKind kind;
  Origin origin;
  std::string_view text;  // with the escapes the display draws
  LineStyle textStyle;    // RoomTextStyle
  int soundEvent;         // RoomTextSound
};

// What HandleRoomText did with a line.
enum class RoomTextOutcome {
  Shown,
  LongSender,   // a sender name over 32 characters: counted as dropped
  KindHidden,   // the display item of the kind is switched off
  Ignored,      // ignored, group-ignored or struck out: counted as dropped
  Spam,         // dropped by the spam filter's repeat and noise tests
  Words,        // dropped by the word filter
};

// The subsystems a room line passes through. HandleRoomText calls them on the
// thread that delivers the line (the chat session thread), in this order, and
// holds no lock while it does; an implementation must not keep one of its own
// locks while it writes to a display.
class RoomTextPorts {
 public:
  virtual ~RoomTextPorts() = default;
  // Raw display mode (the `raw` command): the kind, ignore, spam and word
  // gates let every line through.
  virtual bool RawMode() = 0;
  // The display item of `kind` is switched on in the Appearance settings.
  virtual bool KindShown(LineKind kind) = 0;
  // The sender is on the ignore list, group-ignored, or struck out in the
  // room's user list.
  virtual bool Ignored(std::string_view sender) = 0;
  // Adds the bytes of a dropped line to the filtered-lines meter.
  virtual void CountDropped(size_t bytes) = 0;
  // Self for the user's own name, Friend for a buddy or a user highlighted as
  // a temporary friend, Other for anyone else.
  virtual Origin OriginOf(std::string_view sender) = 0;
  // The spam filter's repeat and noise tests of a line from neither the user
  // nor a friend, on its text as it came; true drops the line (the filter
  // does its own counting and auto-ignoring).
  virtual bool SpamDrops(std::string_view sender, std::string_view text, LineKind kind) = 0;
  // The word filter on the escape-free text of such a line; true drops it.
  virtual bool WordsDrop(std::string_view sender, std::string_view plainText) = 0;
  // One more of the user's own lines.
  virtual void CountOwnLine() = 0;
  // The sender was active: the received-lines statistics and the sender's
  // user-list entry (client value, server address). For an own line whose
  // block carried a counter, the ping calibration takes the elapsed ticks.
  virtual void NoteActivity(std::string_view sender, const ClientIdentity& identity, Origin origin) = 0;
  // Writes the line: the name column, the line's user tag and the text.
  virtual void Show(const ShownRoomLine& line) = 0;
  // What follows a shown line: sound tags, the continuous log, the extension
  // window, name and keyword alerts, the message-of-the-day key (AlertLine
  // builds their plain line), then the line's sound event.
  virtual void Alert(const ShownRoomLine& line) = 0;
};

// Runs the whole pipeline for one line (the steps below, in order).
RoomTextOutcome HandleRoomText(const IncomingRoomLine& line, const RoomTextSettings& settings, RoomTextPorts& ports);

// Step 1: without a separate identification text, the first "<font CRVL "
// in the text, or else the first "<font ext ", starts the identification
// block, which runs to the end of the text and is cut off it. `text` becomes
// the part before the block.
std::optional<std::string_view> SplitIdentification(std::string_view& text,
                                                    std::optional<std::string_view> identification);

// Steps 7 to 11, in place (`capacity` counts the terminator): big-text
// escapes removed; font tags converted when FontsShown, else removed with the
// font escapes; with rich text, tags converted by the Style word (when it is
// not 0) and fades rendered with kStyleRainbow, else fade and alt tags
// removed; the remaining colour-name and bold, italic and underline tags
// removed; all escapes removed without rich text, and from thoughts and
// emotes whose kind keeps no styles.
void ConvertRoomMarkup(char* text, size_t capacity, LineKind kind, Origin origin, const RoomTextSettings& settings);

// Step 12's folding: each CR, LF and tab becomes a space, and is dropped
// where it follows a space, so a run of them becomes one space.
void FoldLineBreaks(char* text);

// The style of a line's text: Speak for the user's own text, BudTxt for a
// friend's, Chat for anyone else's; Thought and Emote for those kinds.
LineStyle RoomTextStyle(LineKind kind, Origin origin);

// The sound event of a shown line: text, emote, thought are 12, 13, 14 for
// the user's own, 16, 17, 18 for a friend's, 21, 23, 22 for anyone else's.
int RoomTextSound(LineKind kind, Origin origin);

// `text` (up to its first zero byte) with all markup and escapes removed.
std::string PlainText(std::string_view text);

// The plain line the alerts, the log and the extension window read: the
// sender and " : " (when there is a sender), the user tag and a space (when
// there is one), the text and CR LF, with all markup and escapes removed.
std::string AlertLine(std::string_view sender, std::string_view userTag, std::string_view text);
