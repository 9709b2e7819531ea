/*
 * Writes chat text into a display line as formatted runs. WriteStyled creates a StyledWriter over
 * the style's format, and Write steps through the text one item at a time. Step ends or starts
 * links, turns smiley codes into pictures or glyphs, applies ESC "[...m" escapes parsed by
 * ParseEscape, and otherwise appends the byte. Bytes gather in a pending run under one format; the
 * run is flushed to the line when the format changes, when it reaches kMaxRun, or before a smiley
 * is drawn. CorrectContrast, FaceCharset and SmileyPictures supply colours, charsets and pictures,
 * while NeutraliseRichTextHeaders works separately on finished runs.
 */
#include "core/display_writer.h"

#include <algorithm>
#include <cstring>

#include "core/chars.h"
#include "core/display_recognisers.h"
#include "core/display_styles.h"

namespace {

constexpr char kEsc = 0x1B;
// AppendText flushes the pending run at this size, so no single insertion is longer.
constexpr size_t kMaxRun = 2038;      // bytes of one insertion
// ParseEscape looks for the closing 'm' only within this many body bytes. The exception is a "[~"
// comment escape, which may run to the end of the text.
constexpr size_t kMaxEscape = 64;     // bytes between "[" and "m" (a face is under 32)
constexpr int kFontStackDepth = 16;

// The ten basic colours of ESC "[3" digit "m".
constexpr uint32_t kBasicColours[10] = {0x000000, 0xA00000, 0xC0C000, 0x808080, 0x008000,
                                        0xB080FF, 0xA000A0, 0x00A5FF, 0x0000FF, 0x00FFFF};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Gives the weighted brightness 0..255 of a colour with red in the low byte: white gives 255,
// black 0, and pure blue (0xFF0000) 29.
int Brightness(uint32_t colour) {
  int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return (r * 299 + g * 587 + b * 114) / 1000;
}

// Shifts one 8-bit channel by delta, clamps it to 0..255 and puts it back in place; for example,
// channel 0x05 with delta -6 gives 0.
int Channel(uint32_t colour, int shift, int delta) {
  int v = static_cast<int>((colour >> shift) & 0xFF) + delta;
  return std::clamp(v, 0, 255) << shift;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The working state of one call of the writer.
class StyledWriter {
 public:
  // The current, saved and scratch formats all start from the style format. The style colour is
  // contrast-corrected once here and reused whenever an ESC "[m" ends a colour.
  StyledWriter(DisplayLine& line, const WriterContext& context, LineStyle style, const CharFormat& styleFormat)
      : line_(line), context_(context), style_(style), styleFormat_(styleFormat) {
    const StyleScheme& styles = *context.styles;
    current_ = save_ = scratch_ = styleFormat;
    // Contrast applies only when the context enables it and the style's stored mask carries
    // kMaskContrast.
    contrast_ = context.contrast && styles.Contrast(style);
    // Contrast is measured against the display's background when the style's background is
    // automatic, and against the style's own background otherwise.
    background_ = current_.autoBackground ? context.background : current_.background;
    styleColour_ = CorrectContrast(background_, styleFormat.colour, contrast_);
    current_.colour = styleColour_;
  }

  int Write(std::string_view text, bool lineEnd) {
    size_t i = 0;
    while (i < text.size()) i = Step(text, i);
    // The line end goes through AppendText, so it takes the current format and is counted as a
    // line feed.
    if (lineEnd) AppendText("\r\n");
    Flush();
    // Returns the number of '\n' bytes appended, including the one in the line end.
    return lineFeeds_;
  }

 private:
  // Handles the text at `i`; returns the position after what it consumed.
  size_t Step(std::string_view text, size_t i) {
    std::string_view rest = text.substr(i);
    unsigned char c = static_cast<unsigned char>(rest[0]);
    // A detected link ends at the first white space or double quote. A link marked by escape ends
    // only at its link-off escape.
    if (link_ == Link::Detected && (IsBlank(c) || c == '"')) LinkOff();
    // Link detection needs at least five bytes left. While a link is open, neither new links nor
    // smileys are recognised, so ":)" inside an address stays text.
    if (link_ == Link::None && rest.size() >= 5 && LinkPrefixAt(rest)) LinkOn(Link::Detected);
    if (link_ == Link::None && context_.smileys) {
      SmileyMatch smiley = SmileyAt(rest, context_.ownSmileyFont);
      if (smiley.length) {
        // With no permissions the code stays as text, otherwise it is drawn as a smiley; either
        // way all of its bytes are consumed.
        if (context_.permissions == 0)
          AppendText(rest.substr(0, smiley.length));
        else
          DrawSmiley(smiley.glyph);
        return i + smiley.length;
      }
    }
    if (c == kEsc) {
      Escape escape = ParseEscape(rest);
      // An ESC byte that starts no recognised escape is appended as an ordinary byte.
      if (escape.action != EscapeAction::None) {
        Apply(escape);
        return i + escape.length;
      }
    }
    AppendText(rest.substr(0, 1));
    return i + 1;
  }

  // Permission 0 is always allowed and -1 needs any permission at all. A positive value needs that
  // bit, such as 0x20 for basic colours or 0x10 for hex colours.
  bool Permitted(const Escape& escape) const {
    if (escape.permission == 0) return true;
    if (escape.permission < 0) return context_.permissions != 0;
    return (context_.permissions & escape.permission) != 0;
  }

  void Apply(const Escape& escape) {
    bool linkEscape = escape.action == EscapeAction::LinkOn || escape.action == EscapeAction::LinkOff;
    // Inside a link only link escapes take effect, so formatting codes cannot change how a link
    // looks. Step still consumes the bytes of an ignored escape.
    if (link_ != Link::None && !linkEscape) return;
    if (!Permitted(escape)) return;
    switch (escape.action) {
      case EscapeAction::Reset: {
        // Reset returns to the style's effects and size but keeps the current colour, background,
        // face, charset and pitch.
        CharFormat reset = styleFormat_;
        reset.colour = current_.colour;
        reset.autoColour = styleFormat_.autoColour;
        reset.background = current_.background;
        reset.SetFace(current_.face);
        reset.charset = current_.charset;
        reset.pitchAndFamily = current_.pitchAndFamily;
        current_ = reset;
        break;
      }
      case EscapeAction::ColourEnd: current_.colour = styleColour_; break;
      case EscapeAction::Bold: current_.bold = true; break;
      case EscapeAction::BoldOff: current_.bold = false; break;
      case EscapeAction::Italic: current_.italic = true; break;
      case EscapeAction::ItalicOff: current_.italic = false; break;
      case EscapeAction::Underline: current_.underline = true; break;
      case EscapeAction::UnderlineOff: current_.underline = false; break;
      case EscapeAction::Big: Grow(true); break;
      case EscapeAction::BigOff: Grow(false); break;
      case EscapeAction::Superscript: current_.superscript = true; break;
      case EscapeAction::SuperscriptOff: current_.superscript = false; break;
      case EscapeAction::Colour:
        current_.colour = CorrectContrast(background_, escape.colour, contrast_);
        current_.autoColour = false;
        break;
      case EscapeAction::LinkOn:
        // A link escape over a detected link only switches it to marked, so white space no longer
        // ends it.
        if (link_ == Link::None) LinkOn(Link::Marked);
        else link_ = Link::Marked;
        break;
      case EscapeAction::LinkOff:
        if (link_ != Link::None) LinkOff();
        break;
      case EscapeAction::Save: save_ = current_; break;
      case EscapeAction::Restore: current_ = save_; break;
      case EscapeAction::FontOn: FontOn(escape); break;
      case EscapeAction::FontOff: FontOff(); break;
      case EscapeAction::Ignored:
      case EscapeAction::None: break;
    }
  }

  // Big text grows by the style's height (doubling below it) and shrinks back
  // the same way, always within [Options] FontMin .. FontMax.
  void Grow(bool on) {
    // Example with a style height of 200: growing takes 200 to 300 and 300 to 400, while shrinking
    // takes 400 to 300 and 200 to 100. The result is then clamped in twips.
    int h = current_.height, s = styleFormat_.height;
    if (on)
      h = h < s ? h * 2 : h + s / 2;
    else
      h = h <= s ? h / 2 : h - s / 2;
    current_.height = std::clamp(h, context_.fontMin * 20, context_.fontMax * 20);
  }

  void FontOn(const Escape& escape) {
    // scratch_ remembers the last face and size named, so an escape that omits either one reuses
    // the previous value.
    if (!escape.face.empty()) scratch_.SetFace(escape.face);
    if (escape.size) scratch_.height = std::clamp(escape.size, context_.fontMin, context_.fontMax) * 20;
    // Beyond 16 nesting levels the depth still counts, so each FontOff pairs with its FontOn, but
    // the format no longer changes.
    if (depth_ < kFontStackDepth) {
      fonts_[depth_] = current_;
      current_.SetFace(scratch_.face);
      current_.height = scratch_.height;
      current_.pitchAndFamily = 0;
      // The charset follows the face, so a symbol face gets 2; pitchAndFamily is reset to 0.
      current_.charset = FaceCharset(scratch_.face);
    }
    ++depth_;
  }

  void FontOff() {
    if (depth_ == 0) return;
    --depth_;
    // Unwinding from beyond the stack restores nothing until the depth is back below
    // kFontStackDepth.
    if (depth_ < kFontStackDepth) current_ = fonts_[depth_];
  }

  enum class Link { None, Marked, Detected };

  void LinkOn(Link kind) {
    const StyleScheme& styles = *context_.styles;
    // Keeps the format from before the link for LinkOff. LinkOn is called only when no link is
    // open, so one saved format is enough.
    linkSaved_ = current_;
    const CharFormat& links = styles.Format(LineStyle::Links);
    CharFormat format = links;
    // In the Name style a link keeps the name's font and effects and takes only the colour,
    // underline and background handling from Links.
    if (style_ == LineStyle::Name) {
      format = styleFormat_;
      format.colour = links.colour;
      format.autoColour = links.autoColour;
      format.underline = links.underline;
      format.autoBackground = links.autoBackground;
    }
    // An automatic link background follows whatever background the surrounding text has.
    if (format.autoBackground) {
      format.autoBackground = current_.autoBackground;
      format.background = current_.background;
    }
    // When the Links style is hidden, links are written as plain text, with no underline,
    // strikeout, protection or link marking.
    if (styles.Shown(LineStyle::Links)) {
      format.protect = true;
      format.link = true;
    } else {
      format.underline = format.strikeout = format.protect = format.link = false;
    }
    current_ = format;
    link_ = kind;
  }

  void LinkOff() {
    link_ = Link::None;
    current_ = linkSaved_;
  }

  void DrawSmiley(char glyph) {
    int index = SmileyIndex(glyph);
    // Pending text is flushed first so the smiley lands after it in the line.
    Flush();
    // Debug lines always get the glyph. Any other line gets a picture only when the context has
    // pictures and the picture for this index is available.
    if (style_ != LineStyle::Debug && context_.pictures && index >= 0 && context_.pictures->Available(index)) {
      line_.AddPicture(current_, index);
      return;
    }
    // The fallback glyph uses the Smiley style's format, and an automatic background follows the
    // surrounding text.
    CharFormat smiley = context_.styles->Format(LineStyle::Smiley);
    if (smiley.autoBackground) {
      smiley.autoBackground = current_.autoBackground;
      smiley.background = current_.background;
    }
    line_.AddText(smiley, std::string_view(&glyph, 1));
  }

  void AppendText(std::string_view bytes) {
    for (char c : bytes) {
      // A new run starts when the format changes or the run reaches kMaxRun; for example, 5000
      // bytes in one format go out as runs of 2038, 2038 and 924.
      if (!pending_.empty() && (pendingFormat_ != current_ || pending_.size() >= kMaxRun)) Flush();
      if (pending_.empty()) pendingFormat_ = current_;
      pending_ += c;
      if (c == '\n') ++lineFeeds_;
    }
  }

  void Flush() {
    if (pending_.empty()) return;
    line_.AddText(pendingFormat_, pending_);
    pending_.clear();
  }

  DisplayLine& line_;
  const WriterContext& context_;
  LineStyle style_;
  CharFormat styleFormat_;
  CharFormat current_, save_, scratch_, linkSaved_, pendingFormat_;
  std::array<CharFormat, kFontStackDepth> fonts_{};
  int depth_ = 0;
  bool contrast_ = false;
  uint32_t background_ = 0xFFFFFF;
  uint32_t styleColour_ = 0;
  Link link_ = Link::None;
  std::string pending_;
  int lineFeeds_ = 0;
};

}  // namespace

Escape ParseEscape(std::string_view text) {
  Escape e;
  // If the text is too short or does not start with ESC '[', the result has action None and length
  // 0.
  if (text.size() < 3 || text[0] != kEsc || text[1] != '[') return e;
  bool comment = text[2] == '~';
  size_t limit = comment ? text.size() : std::min(text.size(), 2 + kMaxEscape + 1);
  // The first 'm' after '[' ends the body: ESC "[1m" has body "1" and length 4.
  size_t end = text.find('m', 2);
  if (end == std::string_view::npos || end >= limit) return e;
  std::string_view body = text.substr(2, end - 2);
  e.length = end + 1;
  struct Simple {
    std::string_view body;
    EscapeAction action;
    int permission;
  };
  // Bodies here must match exactly. The empty body, ESC "[m", ends a colour.
  static const Simple kSimple[] = {
      {"0", EscapeAction::Reset, -1},          {"", EscapeAction::ColourEnd, -1},
      {"1", EscapeAction::Bold, 0x01},         {"x1", EscapeAction::BoldOff, 0x01},
      {"2", EscapeAction::Italic, 0x02},       {"x2", EscapeAction::ItalicOff, 0x02},
      {"4", EscapeAction::Underline, 0x04},    {"x4", EscapeAction::UnderlineOff, 0x04},
      {"8", EscapeAction::Big, -1},            {"x8", EscapeAction::BigOff, -1},
      {"9", EscapeAction::Superscript, -1},    {"x9", EscapeAction::SuperscriptOff, -1},
      {"l", EscapeAction::LinkOn, -1},         {"xl", EscapeAction::LinkOff, -1},
      {"*", EscapeAction::Save, -1},           {"%", EscapeAction::Restore, -1},
      {"xf", EscapeAction::FontOff, 0},        {"6", EscapeAction::Ignored, -1},
  };
  for (const Simple& s : kSimple)
    if (body == s.body) {
      e.action = s.action;
      e.permission = s.permission;
      return e;
    }
  // Any other comment body is consumed and has no effect.
  if (comment) {
    e.action = EscapeAction::Ignored;
    return e;
  }
  // ESC "[3d m" selects basic colour d, so "[34m" gives kBasicColours[4].
  if (body.size() == 2 && body[0] == '3' && IsDigit(static_cast<unsigned char>(body[1]))) {
    e.action = EscapeAction::Colour;
    e.basicColour = true;
    e.colour = kBasicColours[body[1] - '0'];
    e.permission = 0x20;
    return e;
  }
  if (body.size() == 7 && body[0] == '#') {
    uint32_t rgb = 0;
    for (size_t k = 1; k < 7; ++k) {
      int v = HexValue(body[k]);
      if (v < 0) return Escape{};
      rgb = rgb << 4 | static_cast<uint32_t>(v);
    }
    e.action = EscapeAction::Colour;
    // "#RRGGBB" is read as 0xRRGGBB and reordered so that red lands in the low byte: "#FF8000"
    // gives 0x0080FF.
    e.colour = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    e.permission = 0x10;
    return e;
  }
  // Handles ESC "[fFace;Size m". A face of 32 or more bytes is dropped, but the escape still acts.
  // The digits after ';' give the size, capped at 9999; an empty size gives 0, which leaves
  // FontOn's size unchanged.
  if (!body.empty() && body[0] == 'f') {
    size_t semi = body.find(';');
    if (semi == std::string_view::npos) return Escape{};
    std::string_view face = body.substr(1, semi - 1);
    if (face.size() < 32) e.face = face;
    int size = 0;
    for (size_t k = semi + 1; k < body.size() && IsDigit(static_cast<unsigned char>(body[k])); ++k)
      size = std::min(size * 10 + (body[k] - '0'), 9999);
    e.size = size;
    e.action = EscapeAction::FontOn;
    e.permission = 0;
    return e;
  }
  return Escape{};
}

// When enabled, nudges the colour until its brightness differs from the background's by at least
// 32 on white or 64 on any other background, for at most 64 steps. The colour moves lighter on
// dark backgrounds and darker on light ones. A colour equal to the background is inverted first,
// so black text on black becomes white.
uint32_t CorrectContrast(uint32_t background, uint32_t colour, bool enabled) {
  if (!enabled) return colour;
  background &= 0xFFFFFF;
  colour &= 0xFFFFFF;
  if (colour == background) colour ^= 0xFFFFFF;
  int back = Brightness(background);
  bool dark = back <= 128;
  int needed = background == 0xFFFFFF ? 32 : 64;
  int sign = dark ? 1 : -1;
  for (int step = 0; step < 64; ++step) {
    int diff = back - Brightness(colour);
    if ((diff < 0 ? -diff : diff) >= needed) break;
    colour = static_cast<uint32_t>(Channel(colour, 0, 6 * sign) | Channel(colour, 8, 4 * sign) |
                                   Channel(colour, 16, 8 * sign));
  }
  return colour;
}

uint8_t FaceCharset(std::string_view face) {
  static const std::string_view kPlain[] = {"arial", "tahoma", "courier new"};
  static const std::string_view kPrefixes[] = {"wingdings", "webdings", "math ", "sports ", "corvelle"};
  static const std::string_view kExact[] = {"marlett",      "mt extra",      "botanical",      "signs mt",
                                            "partys mt",    "ms outlook",    "holidays mt",    "vacation mt",
                                            "transport mt", "directions mt", "keystrokes mt",  "bon apetit mt",
                                            "andale mono ipa", "monotype sorts"};
  // Checks run in order: the three plain faces give 0, then the symbol prefixes and exact names
  // give 2, and finally any face containing "symbol" gives 2.
  for (auto f : kPlain)
    if (EqualsNoCase(face, f)) return 0;
  for (auto p : kPrefixes)
    if (StartsNoCase(face, p)) return 2;
  for (auto f : kExact)
    if (EqualsNoCase(face, f)) return 2;
  std::string lower = LowerCase(face);
  return lower.find("symbol") != std::string::npos ? 2 : 0;
}

void NeutraliseRichTextHeaders(std::vector<DisplayRun>& runs) {
  // Positions of the text bytes of consecutive text runs, as one sequence; a
  // picture breaks the sequence.
  std::vector<char*> bytes;
  auto scan = [&bytes]() {
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
      if (*bytes[i] != '{' || *bytes[i + 1] != '\\') continue;
      size_t k = i + 2;
      if (k < bytes.size() && ToLower(static_cast<unsigned char>(*bytes[k])) == 'u') ++k;
      // A header cut short at the end still counts: the next insertion could complete it.
      const char kRtf[] = "rtf";
      size_t matched = 0;
      while (matched < 3 && k + matched < bytes.size() &&
             ToLower(static_cast<unsigned char>(*bytes[k + matched])) == kRtf[matched])
        ++matched;
      // A partial match that reaches the end of the sequence, such as a trailing "{\r", is broken
      // too.
      if (matched == 3 || k + matched == bytes.size()) *bytes[i + 1] = '/';
    }
    bytes.clear();
  };
  for (DisplayRun& run : runs) {
    if (run.picture >= 0) {
      scan();
      continue;
    }
    for (char& c : run.text) bytes.push_back(&c);
  }
  scan();
}

void SmileyPictures::SetLoader(Loader load) {
  std::lock_guard<std::mutex> lock(lock_);
  load_ = std::move(load);
  // Changing the loader forgets all earlier results, so every picture is tried again.
  state_.fill(Untried);
}

bool SmileyPictures::Available(int index) {
  if (index < 0 || index >= static_cast<int>(state_.size())) return false;
  Loader load;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Each index is loaded once per loader, apart from the race noted below; later calls return
    // the remembered result.
    if (state_[index] != Untried) return state_[index] == Loaded;
    load = load_;
  }
  // The file is read outside the lock; two threads may both try it once.
  bool loaded = load && load(index);
  std::lock_guard<std::mutex> lock(lock_);
  state_[index] = loaded ? Loaded : Failed;
  return loaded;
}

SmileyPictures& ProgramSmileyPictures() {
  // A function-local static: it is built on first use and shared by the whole program.
  static SmileyPictures pictures;
  return pictures;
}

int WriteStyled(DisplayLine& line, const WriterContext& context, LineStyle style, std::string_view text, bool lineEnd,
                const CharFormat* base) {
  // A base format, when given, replaces the style's format as the starting point. Contrast, links
  // and smiley handling still follow `style`.
  const CharFormat& styleFormat = base ? *base : context.styles->Format(style);
  StyledWriter writer(line, context, style, styleFormat);
  return writer.Write(text, lineEnd);
}
