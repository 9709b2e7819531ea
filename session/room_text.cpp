/*
 * Takes one incoming room line through filtering, markup conversion and display. The text is cut
 * at its identification block and copied into a fixed buffer. Unless raw mode is on, it is checked
 * by the kind, ignore, spam and word gates. It is then converted by the style settings and handed
 * to the ports for display and alerts. The helper steps work in place on zero-terminated buffers;
 * PlainText and AlertLine build the markup-free text that alerts read.
 */
#include "session/room_text.h"

#include <algorithm>
#include <cstring>

namespace {

// The text of a line up to its limit and its first zero byte, in a buffer
// that the conversions can work in.
class LineBuffer {
 public:
  explicit LineBuffer(std::string_view text) {
    // Text longer than kIncomingTextLimit is cut there, and a zero byte cuts it earlier; the extra
    // byte of data_ holds the terminator.
    size_t length = std::min(text.size(), kIncomingTextLimit);
    const void* zero = std::memchr(text.data(), 0, length);
    if (zero) length = size_t(static_cast<const char*>(zero) - text.data());
    std::memcpy(data_, text.data(), length);
    data_[length] = 0;
  }
  char* data() { return data_; }
  static constexpr size_t capacity() { return sizeof data_; }

 private:
  char data_[kIncomingTextLimit + 1];
};

}  // namespace

std::optional<std::string_view> SplitIdentification(std::string_view& text,
                                                    std::optional<std::string_view> identification) {
  if (!identification) {
    size_t at = text.find(kClientMarkerStart);
    if (at == std::string_view::npos) at = text.find(kOtherClientMarkerStart);
    if (at == std::string_view::npos) return std::nullopt;
    identification = text.substr(at);
    text = text.substr(0, at);
  }
  // A given identification leaves text untouched; only the kIdentificationLimit of 512 bytes
  // applies.
  return identification->substr(0, kIdentificationLimit);
}

void ConvertRoomMarkup(char* text, size_t capacity, LineKind kind, Origin origin, const RoomTextSettings& settings) {
  StripBig(text);
  if (FontsShown(settings.richText, settings.style, origin)) {
    ConvertFontTags(text);
  } else {
    StripMarkup(text, kMarkupFonts);
  }
  if (settings.richText && settings.style != 0) ConvertIncomingTags(text, capacity, settings.style);
  if (settings.richText && (settings.style & kStyleRainbow)) {
    RenderIncomingFade(text, capacity, settings.depth);
  } else {
    StripMarkup(text, kMarkupAlt | kMarkupFade);
  }
  StripMarkup(text, kMarkupColours);
  // Escapes are removed last, after every tag step, when rich text is off or the style does not
  // apply to this kind.
  if (!settings.richText || !StylesApply(settings.style, kind)) StripEscapes(text, true);
}

void FoldLineBreaks(char* text) {
  size_t write = 0;
  for (size_t read = 0; text[read]; ++read) {
    char c = text[read];
    if (c == '\r' || c == '\n' || c == '\t') {
      // "a\r\n\tb" becomes "a b": the first break turns into a space and the next two, following a
      // space, are dropped. A real space is always kept.
      if (write > 0 && text[write - 1] == ' ') continue;
      c = ' ';
    }
    text[write++] = c;
  }
  text[write] = 0;
}

LineStyle RoomTextStyle(LineKind kind, Origin origin) {
  if (kind == LineKind::Think) return LineStyle::Thought;
  if (kind == LineKind::Emote) return LineStyle::Emote;
  if (origin == Origin::Self) return LineStyle::Speak;
  return origin == Origin::Friend ? LineStyle::BudTxt : LineStyle::Chat;
}

int RoomTextSound(LineKind kind, Origin origin) {
  // A friend's emote gives 17, the Friend row's emote column.
  static constexpr int kSounds[3][3] = {
      // text, thought, emote
      {21, 22, 23},  // Other
      {16, 18, 17},  // Friend
      {12, 14, 13},  // Self
  };
  return kSounds[static_cast<int>(origin)][static_cast<int>(kind)];
}

std::string PlainText(std::string_view text) {
  std::string plain(text);
  // Removing escapes can join the pieces of a tag, and removing tags those of
  // an escape: both go until neither is left.
  do {
    StripMarkup(plain.data(), kMarkupAll);
  } while (StripEscapes(plain.data(), true) > 0);
  // The strips shorten the text in place by moving its terminator, so the string is cut back to
  // its first zero byte.
  plain.resize(std::strlen(plain.c_str()));
  return plain;
}

std::string AlertLine(std::string_view sender, std::string_view userTag, std::string_view text) {
  std::string line;
  if (!sender.empty()) line.append(sender).append(" : ");
  if (!userTag.empty()) line.append(userTag).append(" ");
  line.append(text).append("\r\n");
  // Stripping the whole assembled line also removes markup from the sender and the user tag.
  return PlainText(line);
}

RoomTextOutcome HandleRoomText(const IncomingRoomLine& line, const RoomTextSettings& settings, RoomTextPorts& ports) {
  std::string_view text = line.text;
  std::optional<std::string_view> identification = SplitIdentification(text, line.identification);

  // The sender length is checked before raw mode is read, so raw mode does not let a long sender
  // through.
  if (line.sender.size() > kMaxSenderName) {
    ports.CountDropped(line.text.size());
    return RoomTextOutcome::LongSender;
  }
  const bool raw = ports.RawMode();
  if (!raw && !ports.KindShown(line.kind)) return RoomTextOutcome::KindHidden;
  if (!raw && ports.Ignored(line.sender)) {
    ports.CountDropped(line.text.size());
    return RoomTextOutcome::Ignored;
  }
  const Origin origin = line.ownLine ? Origin::Self : ports.OriginOf(line.sender);
  LineBuffer buffer(text);
  // The spam tests see the text before any markup conversion, and lines from the user and from
  // friends skip them.
  if (!raw && origin == Origin::Other && ports.SpamDrops(line.sender, buffer.data(), line.kind))
    return RoomTextOutcome::Spam;
  if (origin == Origin::Self) ports.CountOwnLine();

  ConvertRoomMarkup(buffer.data(), buffer.capacity(), line.kind, origin, settings);

  if (origin == Origin::Other) {
    if (!raw) {
      // The word filter reads an escape-free copy, so the shown buffer keeps its escapes.
      LineBuffer plain(buffer.data());
      StripEscapes(plain.data(), true);
      if (ports.WordsDrop(line.sender, plain.data())) return RoomTextOutcome::Words;
    }
    if (settings.stripMulti) FoldLineBreaks(buffer.data());
  }

  // Activity is noted only for lines that reach the display; every earlier return skips it.
  ports.NoteActivity(line.sender, IdentifyClient(identification), origin);
  const ShownRoomLine shown{line.sender, line.kind, origin, buffer.data(), RoomTextStyle(line.kind, origin),
                            RoomTextSound(line.kind, origin)};
  ports.Show(shown);
  ports.Alert(shown);
  return RoomTextOutcome::Shown;
}
