/*
 * Holds the built-in table of line styles and turns it into the formats a display uses. A style's
 * stored form comes either from DefaultStoredStyle or from a parsed INI value. It then passes
 * through NormaliseStoredStyle and FormatOfStoredStyle to become a CharFormat; LoadStyleScheme
 * does this for every style of one scheme. The scheme in force is a shared immutable snapshot
 * guarded by a mutex. CurrentStyles hands out the pointer, while SetCurrentStyles and
 * LoadDisplayStyles replace it, so a reader keeps one consistent scheme even across a reload.
 */
#include "core/display_styles.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/app_record.h"
#include "core/settings.h"
#include "core/text_format.h"

namespace {

using namespace style_bits;

constexpr uint32_t B = kBold, I = kItalic, U = kUnderline;

// One entry per LineStyle, in enum order, because StyleInfoOf indexes the table by the enum's
// value. Each entry gives faces, point sizes and effect bits for schemes 0, 1 and 2, in that
// order.
const StyleInfo kStyles[kLineStyleCount] = {
    {"Name", "User Name", 0x1010203, {"Terminal", "Tahoma", "Terminal"}, {8, 8, 8}, {0, B, 0}, 0x2010C0, false,
     "This is a User Name",
     "The User Name is the name of the person chatting in the chat room.\nThis appears  at the start of the each line."},
    {"Speak", "Your Text", 0x103, {"Arial", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x000000, false,
     "This is what you say", "The text you type and send to the room."},
    {"Self", "Show Self Special", 0x101, {"Arial", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x000000, false,
     "This is your own line", "Your own lines as the room shows them back to you."},
    {"Tattoo", "My Tattoo", 0x10000, {"Wingdings", "Wingdings", "Wingdings"}, {15, 8, 12}, {0, 0, 0}, 0xFFA0A0, true,
     "J", "The one-glyph tattoo in front of your lines."},
    {"Chat", "Normal Chat", 0x101, {"Arial", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0xC00000, false,
     "This is normal chat text", "What the other people in the room say."},
    {"BudTxt", "Buddy Text", 0x101, {"Arial", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0xC00000, false,
     "This is what a buddy says", "What your buddies say in the room."},
    {"Thought", ".oO(Thoughts)", 0x101, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0xFF0000, false,
     ". o O ( a thought )", "Thoughts: lines people think rather than say."},
    {"Emote", "Emotions", 0x101, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {I, I, I}, 0xFF0000, false,
     "waves to the room", "Emotes: actions people do in the room."},
    {"Smiley", "Smiley Faces", 0x10101, {"Wingdings", "Wingdings", "Wingdings"}, {15, 8, 12}, {0, 0, 0}, 0xC00000,
     true, "J K L", "Smiley codes such as :) drawn as faces."},
    {"Links", "HTTP and WWW", 0x1, {"Arial", "Tahoma", "Arial"}, {9, 8, 9}, {U, U, U}, 0xFF0000, false,
     "http://www.example.com", "Web addresses and clickable chat commands."},
    {"Private", "Private (PM)", 0x101, {"Courier New", "Tahoma", "Arial"}, {12, 8, 9}, {B, B, B}, 0xFF00FF, false,
     "This is a private message", "Private messages shown in the chat."},
    {"Invite", "Invitation", 0x101, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {B | I, B | I, B | I}, 0xFF00FF,
     false, "You are invited to a room", "Invitations to other rooms."},
    {"BudMov", "Buddy Away/Back", 0x101, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x008000, false,
     "A buddy is away", "Buddies going away and coming back."},
    {"Buddy", "Buddy OnLine", 0x101, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x008000, false,
     "A buddy came online", "Buddies coming online and going offline."},
    {"Away", "User is Away/Back", 0x100, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x808080, false,
     "Someone is away", "People in the room going away and coming back."},
    {"Arrive", "User Enters Room", 0x100, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x808000, false,
     "Someone joined the room", "People entering the room."},
    {"Depart", "User Leaves Room", 0x100, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x808000, false,
     "Someone left the room", "People leaving the room."},
    {"Advert", "Advertisement", 0x0, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x008080, false,
     "An advertisement", "Advertisements sent by the chat service."},
    {"Filter", "Filters", 0x0, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x008080, false,
     "A filtered line", "Lines the spam filters caught."},
    {"Ignore", "AutoIgnore", 0x1, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x008080, false,
     "Someone was ignored", "People the automatic ignore caught."},
    {"Gossip", "Gossip", 0x10100, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x808080, false,
     "Some gossip", "Gossip about the room."},
    {"Error", "Error Messages", 0x1000003, {"Arial", "Tahoma", "Arial"}, {10, 8, 9}, {B, B, B}, 0x0000FF, false,
     "*** This is an error", "Errors and warnings of the program; they begin with ***."},
    {"Text", "Program Text", 0x1010003, {"Arial", "Tahoma", "Arial"}, {10, 8, 9}, {B, B, B}, 0x000000, false,
     "This is program text", "Messages of the program itself."},
    {"Ymail", "Yahoo Mail Notify", 0x1, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x808080, false,
     "You have new mail", "New mail notices."},
    {"Yahoo", "Yahoo System", 0x1, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x000000, false,
     "A system message", "Messages of the chat service."},
    {"Unknown", "Unknown/Other text", 0x10001, {"Courier New", "Tahoma", "Arial"}, {10, 8, 9}, {0, 0, 0}, 0x808080,
     false, "Something else", "Anything the program does not know better."},
    {"Debug", "Debug Text", 0x1010001, {"Courier", "Courier", "Courier"}, {8, 8, 8}, {0, 0, 0}, 0x000000, false,
     "Debug text", "Debugging text is only shown when you enable debugging.\nSerious technical stuff here folks :)"},
};

// These are the styles that NormaliseStoredStyle marks with kMaskContrast. When the context
// enables contrast, the writer corrects their colours against the background.
bool IsContrastStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Chat:
    case LineStyle::Emote:
    case LineStyle::Thought:
    case LineStyle::BudTxt:
    case LineStyle::Private:
    case LineStyle::Text:
      return true;
    default:
      return false;
  }
}

// Guards g_styles. The pointer is only read or replaced while this lock is held; the scheme it
// points to is const and shared by all holders.
std::mutex g_stylesLock;
std::shared_ptr<const StyleScheme> g_styles;

// Builds the scheme that CurrentStyles installs when nothing has been loaded: the scheme-0
// defaults, normalised the same way as loaded values. It does not apply the smiley-font choice
// that LoadStyleScheme makes, and it leaves the scheme-wide fields at their struct defaults.
StyleScheme DefaultScheme() {
  StyleScheme scheme;
  for (int i = 0; i < kLineStyleCount; ++i) {
    auto style = static_cast<LineStyle>(i);
    scheme.stored[i] = NormaliseStoredStyle(style, DefaultStoredStyle(style, 0));
    scheme.formats[i] = FormatOfStoredStyle(scheme.stored[i]);
    scheme.show[i] = kStyles[i].showDefault;
  }
  return scheme;
}

}  // namespace

const StyleInfo& StyleInfoOf(LineStyle style) { return kStyles[static_cast<int>(style)]; }

std::string StoredStyle::Format() const {
  return FormatString("0x%08x 0x%08x %d %d 0x%08x %d %d \"%s\" 0x%08x", mask, effects, height, offset, colour, charset,
                      pitchAndFamily, face.c_str(), finalWord);
}

bool StoredStyle::Parse(const std::string& value) {
  unsigned m = 0, e = 0, c = 0, w = 0;
  int h = 0, o = 0, cs = 0, pf = 0, used = 0;
  // %n records how many characters the seven numbers and the following white space used, so the
  // quoted face can be found after them. %n does not count towards sscanf's return value of 7.
  if (std::sscanf(value.c_str(), "%x %x %d %d %x %d %d %n", &m, &e, &h, &o, &c, &cs, &pf, &used) != 7) return false;
  size_t pos = static_cast<size_t>(used);
  if (pos >= value.size() || value[pos] != '"') return false;
  size_t close = value.find('"', pos + 1);
  // Refuses the value if the closing quote is missing or the face has 32 or more characters.
  if (close == std::string::npos || close - pos - 1 >= 32) return false;
  // The final hex word after the closing quote is also required; leading white space before it is
  // skipped.
  if (std::sscanf(value.c_str() + close + 1, " %x", &w) != 1) return false;
  mask = m;
  effects = e;
  height = h;
  offset = o;
  // Fields are assigned only after every check has passed, so a failed parse leaves the object
  // unchanged. The colour keeps 24 bits, and the charset and pitch keep one byte each.
  colour = c & 0xFFFFFF;
  charset = cs & 0xFF;
  pitchAndFamily = pf & 0xFF;
  face = value.substr(pos + 1, close - pos - 1);
  finalWord = w;
  return true;
}

StoredStyle DefaultStoredStyle(LineStyle style, int scheme) {
  const StyleInfo& info = StyleInfoOf(style);
  StoredStyle stored;
  stored.mask = kDefaultMask;
  // A default style always has an automatic background on top of the scheme's effect bits.
  stored.effects = info.effects[scheme] | kAutoBack;
  // Converts points to twips: 10 points become 200.
  stored.height = info.sizes[scheme] * 20;
  stored.colour = info.colour;
  // Symbol styles get charset 2 and all other styles get 0. The pitch-and-family and final word
  // values are the same fixed defaults for every style.
  stored.charset = info.symbol ? 2 : 0;
  stored.pitchAndFamily = 49;
  stored.face = info.faces[scheme];
  stored.finalWord = 255;
  return stored;
}

StoredStyle NormaliseStoredStyle(LineStyle style, StoredStyle stored) {
  // If the mask lacks kMaskBack, the background is made automatic, and the Links style is also
  // underlined. kMaskBack is set further down, so normalising the result a second time leaves the
  // effects unchanged.
  if (!(stored.mask & kMaskBack)) {
    stored.effects |= kAutoBack;
    if (style == LineStyle::Links) stored.effects |= kUnderline;
  }
  // Protected and link bits never survive from storage; the writer sets them itself when it
  // formats a link.
  stored.mask &= ~(kProtected | kLink);
  stored.effects &= ~(kProtected | kLink);
  stored.mask |= kMaskBack;
  if (IsContrastStyle(style)) stored.mask |= kMaskContrast;
  return stored;
}

CharFormat FormatOfStoredStyle(const StoredStyle& stored) {
  CharFormat format;
  format.SetFace(stored.face);
  // A stored height of zero or less falls back to 200 twips, which is 10 points.
  format.height = stored.height > 0 ? stored.height : 200;
  format.offset = stored.offset;
  format.colour = stored.colour;
  format.autoColour = (stored.effects & kAutoColour) != 0;
  format.autoBackground = (stored.effects & kAutoBack) != 0;
  format.bold = (stored.effects & kBold) != 0;
  format.italic = (stored.effects & kItalic) != 0;
  format.underline = (stored.effects & kUnderline) != 0;
  format.strikeout = (stored.effects & kStrikeout) != 0;
  format.superscript = (stored.effects & kSuperscript) != 0;
  format.charset = static_cast<uint8_t>(stored.charset);
  format.pitchAndFamily = static_cast<uint8_t>(stored.pitchAndFamily);
  return format;
}

// Clamps to 0..2: -1 gives 0, 1 gives 1, and 5 gives 2.
int SchemeNumber(int32_t colorScheme) { return colorScheme <= 0 ? 0 : colorScheme >= 2 ? 2 : 1; }

StyleScheme LoadStyleScheme(const IniFile& ini, int scheme, bool ownSmileyFont) {
  scheme = SchemeNumber(scheme);
  StyleScheme styles;
  styles.scheme = scheme;
  std::string fontSection = FormatString("Font%u", scheme);
  std::string showSection = FormatString("Show%u", scheme);
  for (int i = 0; i < kLineStyleCount; ++i) {
    auto style = static_cast<LineStyle>(i);
    StoredStyle stored = DefaultStoredStyle(style, scheme);
    std::string value = ini.ReadString(fontSection.c_str(), kStyles[i].key, "", 256);
    StoredStyle read;
    // A read value replaces the default only when it is at least 43 characters long and all nine
    // fields parse; otherwise the scheme's default stands.
    if (value.size() >= 43 && read.Parse(value)) stored = read;
    styles.stored[i] = NormaliseStoredStyle(style, stored);
    CharFormat format = FormatOfStoredStyle(styles.stored[i]);
    // The Smiley face is chosen by ownSmileyFont whatever was stored, with charset 2. This makes
    // the glyph letters that SmileyAt returns draw in the matching font.
    if (style == LineStyle::Smiley) {
      format.SetFace(ownSmileyFont ? "Corvelle" : "WingDings");
      format.charset = 2;
    }
    styles.formats[i] = format;
    // A style missing from the Show section takes its table default as its show value.
    styles.show[i] = static_cast<uint32_t>(ini.ReadInt(showSection.c_str(), kStyles[i].key,
                                                       static_cast<int32_t>(kStyles[i].showDefault)));
  }
  // Masked to 24 bits; when the key is missing, the background is white.
  styles.background = static_cast<uint32_t>(ini.ReadInt(fontSection.c_str(), "BackGround", 0xFFFFFF)) & 0xFFFFFF;
  styles.textWrap = ini.ReadInt(fontSection.c_str(), "TextWrap", 1);
  styles.align = ini.ReadInt(fontSection.c_str(), "Align", 0);
  // The indent key depends on Align: 0 reads Indent0, and any other value reads Indent1.
  styles.indent = ini.ReadInt(fontSection.c_str(), styles.align == 0 ? "Indent0" : "Indent1", 0);
  return styles;
}

// Writes the stored value as held, with its normalised bits. The show value is written only if the
// first write succeeds, because && short-circuits.
bool SaveStyle(const IniFile& ini, const StyleScheme& styles, LineStyle style) {
  int i = static_cast<int>(style);
  std::string fontSection = FormatString("Font%u", styles.scheme);
  std::string showSection = FormatString("Show%u", styles.scheme);
  return ini.WriteString(fontSection.c_str(), kStyles[i].key, styles.stored[i].Format()) &&
         ini.WriteInt(showSection.c_str(), kStyles[i].key, static_cast<int32_t>(styles.show[i]));
}

std::shared_ptr<const StyleScheme> CurrentStyles() {
  std::lock_guard<std::mutex> lock(g_stylesLock);
  // Without a load, the first call builds the defaults lazily while holding the lock.
  if (!g_styles) g_styles = std::make_shared<const StyleScheme>(DefaultScheme());
  return g_styles;
}

void SetCurrentStyles(StyleScheme styles) {
  // The new snapshot is built before the lock is taken, so the lock is held only for the swap.
  // Anyone still holding the old pointer keeps that scheme alive.
  auto fresh = std::make_shared<const StyleScheme>(std::move(styles));
  std::lock_guard<std::mutex> lock(g_stylesLock);
  g_styles = std::move(fresh);
}

void LoadDisplayStyles(bool ownSmileyFont) {
  // Loads scheme 0 when no app record exists.
  int scheme = AppRecordExists() ? App().options.ColorScheme : 0;
  SetCurrentStyles(LoadStyleScheme(MainIni(), scheme, ownSmileyFont));
}

// Each of these helpers takes a fresh snapshot on every call. A caller that needs several values
// from the same scheme should hold one CurrentStyles pointer instead.
bool StyleShown(LineStyle style) { return CurrentStyles()->Shown(style); }

int NameAlign() { return CurrentStyles()->align; }

CharFormat StyleFormat(LineStyle style) { return CurrentStyles()->Format(style); }
