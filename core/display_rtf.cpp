#include "core/display_rtf.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/font_charset.h"

namespace {

constexpr size_t kMaxWord = 32;
constexpr int kMaxDepth = 1000;

// One token of an RTF text.
struct Token {
  enum Kind { Open, Close, Word, Symbol, Byte, Skip, End, Bad } kind = End;
  std::string_view word;
  bool hasParam = false;
  long param = 0;
  char byte = 0;
  const char* problem = nullptr;  // Bad: what is wrong
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits an RTF text into tokens, bounds-checked at every byte.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  size_t Position() const { return pos_; }

  Token Next() {
    Token t;
    if (pos_ >= text_.size()) return t;
    char c = text_[pos_];
    if (c == '{') return Advance(Token::Open, 1);
    if (c == '}') return Advance(Token::Close, 1);
    if (c == '\r' || c == '\n') return Advance(Token::Skip, 1);
    if (c == 0) return BadToken("a zero byte");
    if (c != '\\') {
      t = Advance(Token::Byte, 1);
      t.byte = c;
      return t;
    }
    if (pos_ + 1 >= text_.size()) return BadToken("the text ends inside a control word");
    char n = text_[pos_ + 1];
    if (n == '\'') {
      if (pos_ + 3 >= text_.size()) return BadToken("the text ends inside a hex escape");
      int hi = Hex(text_[pos_ + 2]), lo = Hex(text_[pos_ + 3]);
      if (hi < 0 || lo < 0) return BadToken("a broken hex escape");
      t = Advance(Token::Byte, 4);
      t.byte = static_cast<char>(hi * 16 + lo);
      return t;
    }
    if (!IsLetter(n)) {
      t = Advance(Token::Symbol, 2);
      t.byte = n;
      return t;
    }
    size_t start = pos_ + 1, end = start;
    while (end < text_.size() && IsLetter(text_[end])) ++end;
    if (end - start > kMaxWord) return BadToken("a control word that is too long");
    t.kind = Token::Word;
    t.word = text_.substr(start, end - start);
    size_t p = end;
    bool negative = p < text_.size() && text_[p] == '-';
    if (negative) ++p;
    size_t digits = p;
    while (p < text_.size() && IsDigitChar(text_[p]) && p - digits < 10) t.param = t.param * 10 + (text_[p++] - '0');
    if (p < text_.size() && IsDigitChar(text_[p])) return BadToken("a number that is too long");
    if (p > digits) {
      t.hasParam = true;
      if (negative) t.param = -t.param;
    } else if (negative) {
      p = end;
    }
    if (p < text_.size() && text_[p] == ' ') ++p;
    if (t.word == "bin" && t.hasParam) {
      if (t.param < 0 || static_cast<size_t>(t.param) > text_.size() - p) return BadToken("binary data cut short");
      p += static_cast<size_t>(t.param);
    }
    pos_ = p;
    return t;
  }

 private:
  Token Advance(Token::Kind kind, size_t length) {
    Token t;
    t.kind = kind;
    pos_ += length;
    return t;
  }
  Token BadToken(const char* problem) {
    Token t;
    t.kind = Token::Bad;
    t.problem = problem;
    return t;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Text in RTF. `symbol`: the bytes are glyph numbers of a symbol font, written
// as characters by number so that no code page converts them.
void AppendEscaped(std::string& out, std::string_view text, bool symbol = false) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (symbol && c >= 0x20 && c != '\\' && c != '{' && c != '}') {
      out += "\\u" + std::to_string(c) + "?";
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\par\r\n";  // a line end; a lone CR or LF is kept as a byte
      ++i;
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
}

const char* const kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor"};

struct FontKey {
  std::string face;
  int charset, pitchAndFamily;
  bool operator<(const FontKey& o) const {
    return std::tie(face, charset, pitchAndFamily) < std::tie(o.face, o.charset, o.pitchAndFamily);
  }
};

}  // namespace

std::string RunsToRtf(const std::vector<DisplayRun>& runs, unsigned codePage) {
  std::vector<FontKey> fonts;
  std::vector<uint32_t> colours;
  auto fontIndex = [&fonts](const CharFormat& f) {
    FontKey key{f.face, f.charset, f.pitchAndFamily};
    for (size_t i = 0; i < fonts.size(); ++i)
      if (!(fonts[i] < key) && !(key < fonts[i])) return i;
    fonts.push_back(key);
    return fonts.size() - 1;
  };
  auto colourIndex = [&colours](uint32_t c) {
    auto it = std::find(colours.begin(), colours.end(), c);
    if (it != colours.end()) return static_cast<size_t>(it - colours.begin()) + 1;
    colours.push_back(c);
    return colours.size();
  };
  std::string body;
  for (const DisplayRun& run : runs) {
    if (run.picture >= 0) continue;
    const CharFormat& f = run.format;
    char head[160];
    std::snprintf(head, sizeof head, "{\\plain\\f%zu\\fs%d", fontIndex(f), f.height / 10);
    body += head;
    if (f.autoColour)
      body += "\\cf0";
    else
      body += "\\cf" + std::to_string(colourIndex(f.colour));
    if (!f.autoBackground) body += "\\highlight" + std::to_string(colourIndex(f.background));
    if (f.bold) body += "\\b";
    if (f.italic) body += "\\i";
    if (f.underline) body += "\\ul";
    if (f.strikeout) body += "\\strike";
    if (f.superscript) body += "\\super";
    if (f.protect) body += "\\protect";
    if (f.offset > 0) body += "\\up" + std::to_string(f.offset / 10);
    if (f.offset < 0) body += "\\dn" + std::to_string(-f.offset / 10);
    body += ' ';
    AppendEscaped(body, run.text, f.charset == 2);
    body += "}";
  }
  std::string out = "{\\rtf1\\ansi";
  if (codePage) out += "\\ansicpg" + std::to_string(codePage);
  out += "\\deff0{\\fonttbl";
  // A font in the ANSI character set shows the bytes in the code page named
  // in the header; a symbol font or one with a character set of its own keeps it.
  const int ansiCharset = codePage ? FontCharsetOfCodePage(codePage) : 0;
  for (size_t i = 0; i < fonts.size(); ++i) {
    int family = (fonts[i].pitchAndFamily >> 4) & 0xF;
    int charset = fonts[i].charset == 0 ? ansiCharset : fonts[i].charset;
    char entry[96];
    std::snprintf(entry, sizeof entry, "{\\f%zu\\f%s\\fprq%d\\fcharset%d ", i, kFamilies[family < 6 ? family : 0],
                  fonts[i].pitchAndFamily & 3, charset);
    out += entry;
    AppendEscaped(out, fonts[i].face);
    out += ";}";
  }
  out += "}{\\colortbl ;";
  for (uint32_t c : colours) {
    char entry[48];
    std::snprintf(entry, sizeof entry, "\\red%u\\green%u\\blue%u;", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    out += entry;
  }
  out += "}\r\n" + body + "}\r\n";
  return out;
}

RtfCheck CheckRtf(std::string_view rtf) {
  RtfCheck check;
  if (rtf.substr(0, 5) != "{\\rtf") {
    check.problem = "no rich text header";
    return check;
  }
  Scanner scanner(rtf);
  int depth = 0;
  bool headerRead = false;
  for (;;) {
    size_t at = scanner.Position();
    Token t = scanner.Next();
    check.soundLength = at;
    check.openGroups = depth;
    switch (t.kind) {
      case Token::End:
        check.problem = "the text is cut short";
        return check;
      case Token::Bad:
        check.problem = t.problem;
        if (!headerRead) check.soundLength = check.openGroups = 0;  // not even the header is sound
        return check;
      case Token::Word:
        headerRead = true;
        break;
      case Token::Open:
        if (++depth > kMaxDepth) {
          check.problem = "groups nested too deeply";
          return check;
        }
        break;
      case Token::Close:
        if (--depth == 0) {
          check.soundLength = scanner.Position();
          check.openGroups = 0;
          return check;
        }
        break;
      default:
        break;
    }
  }
}

std::string SoundRtf(std::string_view rtf, const RtfCheck& check) {
  std::string out(rtf.substr(0, check.soundLength));
  out.append(static_cast<size_t>(std::max(0, check.openGroups)), '}');
  return out;
}

namespace {

// Reads the tokens of a sound RTF text into runs.
class RtfReader {
 public:
  std::vector<DisplayRun> Read(std::string_view rtf) {
    RtfCheck check = CheckRtf(rtf);
    std::string sound = SoundRtf(rtf, check);
    Scanner scanner(sound);
    state_.push_back(State{});
    for (;;) {
      Token t = scanner.Next();
      if (t.kind == Token::End || t.kind == Token::Bad) break;
      switch (t.kind) {
        case Token::Open:
          state_.push_back(state_.back());
          groupStart_ = true;
          continue;
        case Token::Close:
          if (state_.size() > 1) state_.pop_back();
          break;
        case Token::Word:
          OnWord(t);
          break;
        case Token::Symbol:
          OnSymbol(t.byte);
          break;
        case Token::Byte:
          OnByte(t.byte);
          break;
        default:
          break;
      }
      groupStart_ = false;
    }
    return std::move(runs_);
  }

 private:
  enum class Dest { Text, Fonts, Colours, Skip };
  struct State {
    CharFormat format;
    Dest dest = Dest::Text;
    int fontNumber = 0;
  };

  CharFormat& Format() { return state_.back().format; }

  void OnWord(const Token& t) {
    static const std::string_view kSkipped[] = {"stylesheet", "info",   "pict",      "object",   "header",
                                                "footer",     "footnote", "listtable", "listoverridetable",
                                                "revtbl",     "rsidtbl", "generator", "themedata", "fldinst",
                                                "nonshppict", "xmlnstbl", "latentstyles", "datastore", "bkmkstart",
                                                "bkmkend"};
    State& s = state_.back();
    std::string_view w = t.word;
    long p = t.param;
    if (w == "fonttbl") { s.dest = Dest::Fonts; return; }
    if (w == "colortbl") { s.dest = Dest::Colours; colourSeen_ = false; return; }
    for (auto k : kSkipped)
      if (w == k) { s.dest = Dest::Skip; return; }
    if (s.dest == Dest::Skip) return;
    if (s.dest == Dest::Fonts) {
      if (w == "f") s.fontNumber = static_cast<int>(p);
      if (w == "fcharset") fontTable_[s.fontNumber].charset = static_cast<uint8_t>(p);
      if (w == "fprq") fontTable_[s.fontNumber].pitchAndFamily |= static_cast<uint8_t>(p & 3);
      for (int k = 0; k < 6; ++k)
        if (w.size() > 1 && w[0] == 'f' && w.substr(1) == kFamilies[k])
          fontTable_[s.fontNumber].pitchAndFamily |= static_cast<uint8_t>(k << 4);
      return;
    }
    if (s.dest == Dest::Colours) {
      uint32_t v = static_cast<uint32_t>(std::clamp(p, 0L, 255L));
      if (w == "red") colour_ = (colour_ & 0xFFFF00) | v, colourSeen_ = true;
      if (w == "green") colour_ = (colour_ & 0xFF00FF) | v << 8, colourSeen_ = true;
      if (w == "blue") colour_ = (colour_ & 0x00FFFF) | v << 16, colourSeen_ = true;
      return;
    }
    CharFormat& f = Format();
    bool on = !t.hasParam || p != 0;
    if (w == "plain") f = CharFormat{};
    else if (w == "b") f.bold = on;
    else if (w == "i") f.italic = on;
    else if (w == "ul") f.underline = on;
    else if (w == "ulnone") f.underline = false;
    else if (w == "strike") f.strikeout = on;
    else if (w == "super") f.superscript = on;
    else if (w == "sub" || w == "nosupersub") f.superscript = false;
    else if (w == "protect") f.protect = on;
    else if (w == "up") f.offset = static_cast<int>(std::clamp(p, 0L, 10000L)) * 10;
    else if (w == "dn") f.offset = -static_cast<int>(std::clamp(p, 0L, 10000L)) * 10;
    else if (w == "fs" && p > 0) f.height = static_cast<int>(std::min(p, 3200L)) * 10;
    else if (w == "f") ApplyFont(static_cast<int>(p));
    else if (w == "cf") ApplyColour(static_cast<int>(p), &f.colour, &f.autoColour);
    else if (w == "highlight" || w == "cb") ApplyColour(static_cast<int>(p), &f.background, &f.autoBackground);
    else if (w == "par" || w == "line") Text("\r\n");
    else if (w == "tab") Text("\t");
    else if (w == "u") Unicode(p);
    else if (w == "lquote") Text("\x91");
    else if (w == "rquote") Text("\x92");
    else if (w == "ldblquote") Text("\x93");
    else if (w == "rdblquote") Text("\x94");
    else if (w == "bullet") Text("\x95");
    else if (w == "endash") Text("\x96");
    else if (w == "emdash") Text("\x97");
  }

  void OnSymbol(char c) {
    State& s = state_.back();
    if (c == '*' && groupStart_) {
      s.dest = Dest::Skip;
      return;
    }
    if (c == '\\' || c == '{' || c == '}') OnByte(c);
    else if (c == '~') OnByte('\xA0');
    else if (c == '_') OnByte('-');
    else if ((c == '\n' || c == '\r') && s.dest == Dest::Text) Text("\r\n");
  }

  void OnByte(char c) {
    State& s = state_.back();
    if (s.dest == Dest::Fonts) {
      if (c == ';') return;
      std::string& face = fontTable_[s.fontNumber].name;
      if (face.size() < 31) face += c;
      return;
    }
    if (s.dest == Dest::Colours) {
      if (c == ';') {
        colourTable_.push_back(colourSeen_ ? colour_ : kAuto);
        colour_ = 0;
        colourSeen_ = false;
      }
      return;
    }
    if (s.dest == Dest::Text) {
      if (skipChars_ > 0) {
        --skipChars_;
        return;
      }
      Text(std::string_view(&c, 1));
    }
  }

  // A character by its number: itself when it fits one byte, else "?"; the
  // one-byte stand-in that follows it is skipped.
  void Unicode(long number) {
    if (number < 0) number += 65536;
    Text(number < 256 ? std::string(1, static_cast<char>(number)) : std::string("?"));
    skipChars_ = 1;
  }

  void ApplyFont(int number) {
    auto it = fontTable_.find(number);
    if (it == fontTable_.end()) return;
    CharFormat& f = Format();
    f.SetFace(it->second.name);
    f.charset = it->second.charset;
    f.pitchAndFamily = it->second.pitchAndFamily;
  }

  void ApplyColour(int index, uint32_t* colour, bool* automatic) {
    if (index < 0 || static_cast<size_t>(index) >= colourTable_.size() ||
        colourTable_[static_cast<size_t>(index)] == kAuto) {
      *automatic = true;
      return;
    }
    *automatic = false;
    *colour = colourTable_[static_cast<size_t>(index)];
  }

  void Text(std::string_view text) {
    if (state_.back().dest != Dest::Text) return;
    const CharFormat& f = state_.back().format;
    if (!runs_.empty() && runs_.back().format == f)
      runs_.back().text += text;
    else
      runs_.push_back(DisplayRun{f, std::string(text), -1});
  }

  struct Font {
    std::string name;
    uint8_t charset = 0;
    uint8_t pitchAndFamily = 0;
  };
  static constexpr uint32_t kAuto = 0xFFFFFFFF;
  std::vector<State> state_;
  std::map<int, Font> fontTable_;
  std::vector<uint32_t> colourTable_;  // by index; kAuto for an empty entry
  uint32_t colour_ = 0;
  bool colourSeen_ = false;
  bool groupStart_ = false;
  int skipChars_ = 0;
  std::vector<DisplayRun> runs_;
};

}  // namespace

std::vector<DisplayRun> RtfToRuns(std::string_view rtf) { return RtfReader().Read(rtf); }

std::vector<DisplayRun> TextToRuns(std::string_view text, const CharFormat& format) {
  std::vector<DisplayRun> runs;
  std::string normalised;
  normalised.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      normalised += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      normalised += "\r\n";
    } else {
      normalised += c;
    }
  }
  if (!normalised.empty()) runs.push_back(DisplayRun{format, std::move(normalised), -1});
  return runs;
}
