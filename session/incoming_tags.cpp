// Others' attribute and colour tags converted to escapes.
#include <algorithm>
#include <string>
#include <string_view>

#include "session/incoming_markup.h"
#include "session/markup_buffer.h"
#include "session/markup_escapes.h"
#include "session/markup_style.h"

namespace {

struct TagRule {
  std::string_view tag;
  std::string_view escape;
};

constexpr TagRule kBoldRules[] = {{"</b>", kEscBoldOff}, {"<b>", kEscBold}};
constexpr TagRule kItalicRules[] = {{"</i>", kEscItalicOff}, {"<i>", kEscItalic}};
constexpr TagRule kUnderlineRules[] = {{"</u>", kEscUnderlineOff}, {"<u>", kEscUnderline}};

constexpr TagRule kColourRules[] = {
    {"<orange>", "\x1B[37m"}, {"<yellow>", "\x1B[39m"}, {"<purple>", "\x1B[36m"}, {"<black>", "\x1B[30m"},
    {"<green>", "\x1B[34m"},  {"<blue>", "\x1B[31m"},   {"<pink>", "\x1B[35m"},   {"<cyan>", "\x1B[32m"},
    {"<gray>", "\x1B[33m"},   {"<grey>", "\x1B[33m"},   {"<red>", "\x1B[38m"},    {"<white>", "<#ffffff>"},
    {"</orange>", kEscColourEnd}, {"</yellow>", kEscColourEnd}, {"</purple>", kEscColourEnd},
    {"</black>", kEscColourEnd},  {"</green>", kEscColourEnd},  {"</white>", kEscColourEnd},
    {"</blue>", kEscColourEnd},   {"</pink>", kEscColourEnd},   {"</cyan>", kEscColourEnd},
    {"</gray>", kEscColourEnd},   {"</grey>", kEscColourEnd},   {"</red>", kEscColourEnd},
};

// " corvelle" becomes a space and the product name in colours.
constexpr std::string_view kProductWord = " corvelle";
constexpr std::string_view kProductInColours =
    " \x1B[*m\x1B[1m\x1B[38mCor\x1B[x1m\x1B[37mv\x1B[34me\x1B[32ml\x1B[31ml\x1B[36me\x1B[%m";

constexpr size_t kColourTagLength = 9;         // "<#rrggbb>"
constexpr size_t kColourCloseTagLength = 10;   // "</#rrggbb>"

int ApplyRules(MarkupBuffer& text, std::span<const TagRule> rules) {
  int replaced = 0;
  for (const TagRule& rule : rules) replaced += ReplaceTags(text, rule.tag, {}, rule.escape);
  return replaced;
}

// Every "<#*>" (or "</#*>") of exactly the given length; the six characters
// of an opening tag are kept as they are.
int ConvertColourTags(MarkupBuffer& text, std::string_view head, size_t length, bool opening) {
  int replaced = 0;
  size_t from = 0;
  while (auto match = FindTag(text.view(), from, head, ">")) {
    if (match->length != length) {
      // Every head before this ">" ends at it too: only one that starts
      // `length` bytes before its end can match.
      from = std::max(match->at + 1, match->at + match->length - std::min(match->length, length));
      continue;
    }
    std::string escape(kEscColourEnd);
    if (opening) {
      escape = "\x1B[#";
      escape.append(text.view().substr(match->at + 2, 6)).push_back('m');
    }
    if (!text.Replace(match->at, match->length, escape)) break;
    from = match->at + escape.size();
    ++replaced;
  }
  return replaced;
}

// "<url=ADDRESS>TEXT</url>" to ESC "[lm" ADDRESS ESC "[xlm" " " TEXT.
int ConvertLinkTags(MarkupBuffer& text) {
  constexpr std::string_view kHead = "<url=", kClose = "</url>";
  int replaced = 0;
  size_t from = 0;
  while (auto tag = FindTag(text.view(), from, kHead, ">")) {
    size_t textStart = tag->at + tag->length;
    auto close = FindTag(text.view(), textStart, kClose);
    if (!close) break;
    std::string_view view = text.view();
    std::string link(kEscLink);
    link.append(view.substr(tag->at + kHead.size(), tag->length - kHead.size() - 1))
        .append(kEscLinkOff)
        .append(" ")
        .append(view.substr(textStart, close->at - textStart));
    if (!text.Replace(tag->at, close->at + close->length - tag->at, link)) break;
    from = tag->at + link.size();
    ++replaced;
  }
  return replaced;
}

int ConvertPass(MarkupBuffer& text, uint32_t style) {
  int replaced = 0;
  if (style & kStyleBold) replaced += ApplyRules(text, kBoldRules);
  if (style & kStyleItalic) replaced += ApplyRules(text, kItalicRules);
  if (style & kStyleUnderline) replaced += ApplyRules(text, kUnderlineRules);
  if (style & kStyleColours) {
    replaced += ApplyRules(text, kColourRules);
    int opened = ConvertColourTags(text, "<#", kColourTagLength, true);
    replaced += opened;
    if (!opened) replaced += ConvertColourTags(text, "</#", kColourCloseTagLength, false);
    replaced += ConvertLinkTags(text);
    replaced += ReplaceTags(text, kProductWord, {}, kProductInColours);
  }
  return replaced;
}

}  // namespace

void ConvertIncomingTags(char* text, size_t capacity, uint32_t style) {
  MarkupBuffer buffer(text, capacity);
  // The passes end: every conversion takes away a tag's "<" and adds none
  // ("<white>" becomes "<#ffffff>", which no rule turns back), or takes away a
  // " corvelle" and adds no "<".
  while (ConvertPass(buffer, style) > 0) {
  }
}
