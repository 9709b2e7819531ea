/*
 * Reads rich text in pieces of any size and turns its visible text into runs of equal character
 * format. Feed scans whole tokens from each piece. A token cut off at the end of a piece waits in
 * carry_ and is scanned again once joined with the next piece, while base_ keeps the offset of the
 * current piece within the whole text, so stops report absolute positions. Each group pushes a
 * copy of the state (destination, format, font number) that its close pops. Font and colour tables
 * fill fontTable_ and colourTable_, and format words change the top state. Reading stops at the
 * first malformed token or when the outermost group closes.
 */
#include "core/rtf_reader.h"

#include <algorithm>
#include <cstdint>

#include "core/chars.h"
#include "core/numbers.h"

namespace {

// Bounds of the tables a document defines: more than any display's transcript
// needs (a faded line has a colour a character), little memory whatever a
// file asks for.
constexpr size_t kMaxFonts = 1024, kMaxColours = 65536;

// Every document must begin with these bytes; a shorter prefix of them at the end of a piece waits
// for more text.
constexpr std::string_view kHeader = "{\\rtf";

// The family words \fnil to \fdecor in order; the index goes into the high four bits of
// pitchAndFamily, so \fswiss adds 2 << 4 = 0x20 and \fnil adds nothing.
const char* const kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor"};

// Destinations whose whole group is dropped: document parts that are not the
// text, and everything that embeds something besides text (objects,
// pictures, fields, shapes, drawing objects, index and bookmark entries).
constexpr std::string_view kDropped[] = {
    "stylesheet", "info",      "header",     "footer",     "footnote",   "listtable", "listoverridetable",
    "revtbl",     "rsidtbl",   "generator",  "themedata",  "xmlnstbl",   "latentstyles", "datastore",
    "object",     "objdata",   "objclass",   "result",     "pict",       "nonshppict", "shppict",
    "shp",        "shpgrp",    "shpinst",    "do",         "field",      "fldinst",    "fldrslt",
    "bkmkstart",  "bkmkend",   "xe",         "tc",         "annotation", "atnid",      "atnauthor",
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
// A byte that is text by itself (no brace, backslash, line end or zero byte).
bool IsPlainByte(char c) { return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n' && c != 0; }

}  // namespace

// One scanned token: its kind, the number of bytes it covers and the parts the handlers need; a
// Bad token carries a problem text instead.
struct RtfReader::Token {
  enum Kind { Open, Close, Word, Symbol, Byte, Text, Skip, Bad } kind = Bad;
  size_t length = 0;       // bytes of the text it takes
  std::string_view word;   // Word: the letters; Text: the bytes
  bool hasParam = false;
  long param = 0;
  char byte = 0;           // Symbol: the character after the backslash; Byte: a hex escape's byte
  const char* problem = nullptr;
};

// The bottom state stays for the whole read: a close never pops it, and the document's own group
// lies one level above it.
RtfReader::RtfReader() { state_.push_back(State{}); }

void RtfReader::Feed(std::string_view piece) {
  // A piece that arrives after a stop is ignored.
  if (stopped_) return;
  if (carry_.empty()) {
    Read(piece, false);
    return;
  }
  // The carried bytes come first, so the token they begin is scanned whole; base_ was already
  // advanced to where the carry begins.
  std::string joined = std::move(carry_);
  carry_.clear();
  joined.append(piece);
  Read(joined, false);
}

// Reads the carried tail with final set, so a token still unfinished becomes a stop with its
// problem, and a text whose outermost group never closed stops as cut short.
void RtfReader::Finish() {
  if (stopped_) return;
  std::string rest = std::move(carry_);
  carry_.clear();
  Read(rest, true);
}

// soundLength_ is the offset of the bad token, the part that was read without fault; openGroups_
// counts the groups still open at that point, not counting the bottom state.
void RtfReader::Stop(size_t at, const char* problem) {
  stopped_ = true;
  problem_ = problem;
  soundLength_ = headerRead_ ? at : 0;  // a text whose header word is not sound has nothing sound
  openGroups_ = headerRead_ ? static_cast<int>(state_.size()) - 1 : 0;
}

void RtfReader::Read(std::string_view text, bool final) {
  size_t pos = 0;
  while (!stopped_) {
    // Bytes still owed to a \binN are skipped unread, across pieces if need be; base_ then covers
    // the whole piece, since nothing is carried.
    if (binaryLeft_ > 0) {
      size_t skipped = std::min(binaryLeft_, text.size() - pos);
      pos += skipped;
      binaryLeft_ -= skipped;
      if (binaryLeft_ > 0) {
        // At the end of the text the data is shorter than N, so the stop is placed at the \bin
        // word itself.
        if (final) {
          Stop(binaryStart_, "binary data cut short");
        } else {
          base_ += text.size();
        }
        return;
      }
    }
    // The header is compared only as far as the text goes: "{\rt" at the end of a piece matches
    // the prefix and is carried, while any other byte stops reading at offset 0.
    if (!headerChecked_) {
      std::string_view head = text.substr(pos, kHeader.size());
      if (head != kHeader.substr(0, head.size())) {
        Stop(0, "no rich text header");
        return;
      }
      if (head.size() < kHeader.size()) {
        if (final) {
          Stop(0, "no rich text header");
        } else {
          carry_.assign(head);
          base_ += pos;
        }
        return;
      }
      headerChecked_ = true;
    }
    // Out of text at a token boundary: more may come, unless this is the final read, where it
    // means the outermost group never closed.
    if (pos == text.size()) {
      if (final)
        Stop(base_ + pos, "the text is cut short");
      else
        base_ += pos;
      return;
    }
    Token token;
    // Scan answers false only when the token may continue in the next piece; the token is then
    // carried whole from its first byte.
    if (!Scan(text, pos, final, &token)) {
      carry_.assign(text.substr(pos));
      base_ += pos;
      return;
    }
    // The token's offset in the whole input, used by every stop below.
    size_t at = base_ + pos;
    if (token.kind == Token::Bad) {
      Stop(at, token.problem);
      return;
    }
    pos += token.length;
    // Checked before the push: with the bottom state at most kMaxRtfDepth + 1 states exist, so at
    // most kMaxRtfDepth groups nest.
    if (token.kind == Token::Open && state_.size() > kMaxRtfDepth) {
      Stop(at, "groups nested too deeply");
      return;
    }
    if (token.kind == Token::Word) {
      // The first control word (rtf, right after the checked header) marks the header as read, so
      // a later stop keeps its offset instead of reporting nothing sound.
      headerRead_ = true;
      // \binN announces N raw bytes that may hold any value, so they are skipped by count rather
      // than scanned; a \bin without a number skips nothing.
      if (token.word == "bin" && token.hasParam) {
        if (token.param < 0) {
          Stop(at, "binary data cut short");
          return;
        }
        binaryLeft_ = static_cast<size_t>(token.param);
        binaryStart_ = at;
      }
    }
    OnToken(token);
    // The size can be 1 only after OnToken has popped the outermost group; the sound length then
    // includes that closing brace.
    if (token.kind == Token::Close && state_.size() == 1) {
      stopped_ = true;  // the document's own group closed: the rest is not part of it
      soundLength_ = base_ + pos;
      openGroups_ = 0;
      return;
    }
  }
}

// Scans the single token at pos without changing the reader. Returns true with the token (possibly
// Bad), or false when final is clear and the text ends before the token is certain to be complete.
bool RtfReader::Scan(std::string_view text, size_t pos, bool final, Token* t) const {
  size_t n = text.size();
  auto done = [t](Token::Kind kind, size_t length) {
    t->kind = kind;
    t->length = length;
    return true;
  };
  auto bad = [t](const char* problem) {
    t->kind = Token::Bad;
    t->problem = problem;
    return true;
  };
  char c = text[pos];
  if (c == '{') return done(Token::Open, 1);
  if (c == '}') return done(Token::Close, 1);
  // Line ends in the source are not text; a paragraph comes only from \par, \line or an escaped
  // line end.
  if (c == '\r' || c == '\n') return done(Token::Skip, 1);
  if (c == 0) return bad("a zero byte");
  // Plain bytes run together up to the next brace, backslash, line end or zero byte, so one Text
  // token may cover many characters.
  if (c != '\\') {
    size_t end = pos + 1;
    while (end < n && IsPlainByte(text[end])) ++end;
    t->word = text.substr(pos, end - pos);
    return done(Token::Text, end - pos);
  }
  if (pos + 1 >= n) return final ? bad("the text ends inside a control word") : false;
  char next = text[pos + 1];
  // \'hh gives one byte from two hex digits of either case: \'e9 gives 0xE9.
  if (next == '\'') {
    if (pos + 3 >= n) return final ? bad("the text ends inside a hex escape") : false;
    unsigned char hi = static_cast<unsigned char>(text[pos + 2]), lo = static_cast<unsigned char>(text[pos + 3]);
    if (!IsHexDigit(hi) || !IsHexDigit(lo)) return bad("a broken hex escape");
    t->byte = static_cast<char>(HexDigitValue(hi) * 16 + HexDigitValue(lo));
    return done(Token::Byte, 4);
  }
  // A backslash followed by a non-letter, such as \{ or \~, is a two-byte control symbol.
  if (!IsAsciiLetter(next)) {
    t->byte = next;
    return done(Token::Symbol, 2);
  }
  // The loop may take one letter past kMaxRtfWord, so that a word longer than the limit is seen
  // and refused.
  size_t start = pos + 1, end = start;
  while (end < n && IsAsciiLetter(text[end]) && end - start <= kMaxRtfWord) ++end;
  if (end - start > kMaxRtfWord) return bad("a control word that is too long");
  size_t p = end;
  bool negative = p < n && text[p] == '-';
  if (negative) ++p;
  size_t digits = p;
  int64_t param = 0;
  while (p < n && IsDigitChar(text[p]) && p - digits < kMaxRtfDigits) param = param * 10 + (text[p++] - '0');
  if (p < n && IsDigitChar(text[p])) return bad("a number that is too long");
  // A word that reaches the end of the piece is not yet complete: \b there could still become
  // \bold or \b0.
  if (p == n && !final) return false;  // the word, its number or its delimiter may go on
  t->word = text.substr(start, end - start);
  if (p > digits) {
    t->hasParam = true;
    // Ten digits may exceed a 32-bit long: the value is held within its range.
    t->param = static_cast<long>(std::clamp<int64_t>(negative ? -param : param, -0x7FFFFFFF, 0x7FFFFFFF));
  } else if (negative) {
    // A '-' with no digits after it does not belong to the word; the dash is read next as text.
    p = end;
  }
  // One space after a word is its delimiter and is consumed with it; any other delimiter stays for
  // the next token.
  if (p < n && text[p] == ' ') ++p;
  return done(Token::Word, p - pos);
}

// Dispatches by kind. groupStart_ stays true only from an open brace to the very next token, which
// is how \* is recognised as the first thing in a group.
void RtfReader::OnToken(const Token& token) {
  switch (token.kind) {
    case Token::Open:
      state_.push_back(state_.back());
      groupStart_ = true;
      return;
    case Token::Close:
      if (state_.size() > 1) state_.pop_back();
      break;
    case Token::Word:
      OnWord(token.word, token.hasParam, token.param);
      break;
    case Token::Symbol:
      OnSymbol(token.byte);
      break;
    case Token::Byte:
      OnText(std::string_view(&token.byte, 1));
      break;
    case Token::Text:
      OnText(token.word);
      break;
    default:
      break;
  }
  groupStart_ = false;
}

// Destination words switch the current group's destination, and the switch ends when the group
// closes and its state is popped.
void RtfReader::OnWord(std::string_view w, bool hasParam, long p) {
  State& s = state_.back();
  if (w == "fonttbl") {
    s.dest = Dest::Fonts;
    return;
  }
  if (w == "colortbl") {
    s.dest = Dest::Colours;
    // With colourSeen_ clear, an entry closed by ';' before any red, green or blue word becomes
    // automatic.
    colourSeen_ = false;
    return;
  }
  for (std::string_view dropped : kDropped)
    if (w == dropped) {
      s.dest = Dest::Skip;
      return;
    }
  // Words inside a dropped group have no effect.
  if (s.dest == Dest::Skip) return;
  if (s.dest == Dest::Fonts) {
    // \f numbers the entry that the following words and name bytes describe; once kMaxFonts
    // entries exist, FontEntry gives nothing for a new number and its words are ignored.
    if (w == "f") s.fontNumber = static_cast<int>(p);
    Font* font = FontEntry(s.fontNumber);
    if (!font) return;
    if (w == "fcharset") font->charset = static_cast<uint8_t>(p);
    if (w == "fprq") font->pitchAndFamily |= static_cast<uint8_t>(p & 3);
    for (int k = 0; k < 6; ++k)
      if (w.size() > 1 && w[0] == 'f' && w.substr(1) == kFamilies[k]) font->pitchAndFamily |= static_cast<uint8_t>(k << 4);
    return;
  }
  if (s.dest == Dest::Colours) {
    // Components are held to 0..255 and packed as 0x00BBGGRR: \red255\green128\blue0 gives
    // 0x0080FF.
    uint32_t v = static_cast<uint32_t>(std::clamp(p, 0L, 255L));
    if (w == "red") colour_ = (colour_ & 0xFFFF00) | v, colourSeen_ = true;
    if (w == "green") colour_ = (colour_ & 0xFF00FF) | v << 8, colourSeen_ = true;
    if (w == "blue") colour_ = (colour_ & 0x00FFFF) | v << 16, colourSeen_ = true;
    return;
  }
  CharFormat& f = s.format;
  // A word with no number, or with a nonzero one, turns its flag on: \b and \b1 set bold, while
  // \b0 clears it.
  bool on = !hasParam || p != 0;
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

void RtfReader::OnSymbol(char c) {
  State& s = state_.back();
  // \* right after an open brace drops the group, whatever destination it names.
  if (c == '*' && groupStart_) {
    s.dest = Dest::Skip;
    return;
  }
  if (c == '\\' || c == '{' || c == '}') OnText(std::string_view(&c, 1));
  else if (c == '~') OnText("\xA0");
  else if (c == '_') OnText("-");
  else if ((c == '\n' || c == '\r') && s.dest == Dest::Text) Text("\r\n");
}

void RtfReader::OnText(std::string_view bytes) {
  State& s = state_.back();
  // Text in the font table is the current entry's name, without the ';' that ends it and cut at 31
  // bytes.
  if (s.dest == Dest::Fonts) {
    Font* font = FontEntry(s.fontNumber);
    for (char c : bytes)
      if (font && c != ';' && font->name.size() < 31) font->name += c;
    return;
  }
  // In the colour table only ';' matters, since each one closes an entry: the usual leading ';'
  // makes entry 0 automatic. Entries past kMaxColours are dropped, but reading goes on.
  if (s.dest == Dest::Colours) {
    for (char c : bytes) {
      if (c != ';') continue;
      if (colourTable_.size() < kMaxColours) colourTable_.push_back(colourSeen_ ? colour_ : kAuto);
      colour_ = 0;
      colourSeen_ = false;
    }
    return;
  }
  if (s.dest != Dest::Text) return;
  size_t skipped = std::min(bytes.size(), static_cast<size_t>(skipChars_));
  skipChars_ -= static_cast<int>(skipped);
  Text(bytes.substr(skipped));
}

// A character by its number: itself when it fits one byte, else "?"; the
// one-byte stand-in that follows it is skipped.
void RtfReader::Unicode(long number) {
  if (number < 0) number += 65536;
  Text(number >= 0 && number < 256 ? std::string(1, static_cast<char>(number)) : std::string("?"));
  // Set after the character is written, so only bytes that come after this word are skipped.
  skipChars_ = 1;
}

// Finds the entry or creates it; creation is refused once the table holds kMaxFonts entries.
RtfReader::Font* RtfReader::FontEntry(int number) {
  auto it = fontTable_.find(number);
  if (it != fontTable_.end()) return &it->second;
  if (fontTable_.size() >= kMaxFonts) return nullptr;
  return &fontTable_[number];
}

void RtfReader::ApplyFont(int number) {
  auto it = fontTable_.find(number);
  // An \f naming an entry the table lacks leaves the format unchanged.
  if (it == fontTable_.end()) return;
  CharFormat& f = state_.back().format;
  f.SetFace(it->second.name);
  f.charset = it->second.charset;
  f.pitchAndFamily = it->second.pitchAndFamily;
}

void RtfReader::ApplyColour(int index, uint32_t* colour, bool* automatic) {
  // An index outside the table, or one pointing at an automatic entry, sets the automatic flag and
  // leaves the colour as it was; with the usual leading ';', \cf0 is therefore automatic.
  if (index < 0 || static_cast<size_t>(index) >= colourTable_.size() ||
      colourTable_[static_cast<size_t>(index)] == kAuto) {
    *automatic = true;
    return;
  }
  *automatic = false;
  *colour = colourTable_[static_cast<size_t>(index)];
}

void RtfReader::Text(std::string_view text) {
  // Only text in the text destination becomes output; consecutive text in an equal format joins
  // the last run instead of starting a new one.
  if (text.empty() || state_.back().dest != Dest::Text) return;
  const CharFormat& f = state_.back().format;
  if (!runs_.empty() && runs_.back().format == f)
    runs_.back().text += text;
  else
    runs_.push_back(DisplayRun{f, std::string(text), -1});
}

std::vector<DisplayRun> RtfToRuns(std::string_view rtf) {
  // The whole text is read as one piece; runs read before any stop are kept.
  RtfReader reader;
  reader.Feed(rtf);
  reader.Finish();
  return reader.TakeRuns();
}
