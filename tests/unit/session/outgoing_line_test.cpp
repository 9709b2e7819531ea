// Composing the user's outgoing lines: tag replacement, buttons and colours,
// thoughts and emotes, the rainbow, the font tag, preface, tattoo, anonymous
// mode and the 512-byte budget.
#include <gtest/gtest.h>

#include <string>

#include "session/outgoing_line.h"
#include "session/tag_replacement.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

// Matching is exact and case-sensitive: "<B>" and "<Red>" stay as typed, unknown names such as
// "<hello>" are left alone, and a tag that sits inside an escape sequence ("^[<b>m", "^[%POP%m")
// is not replaced. A tag right after a complete sequence ("^[1m<b>") still is. Both "</x>" and
// "</X>" are taken, each with its own expansion.
TEST(ReplaceOutgoingTags, ExactTagsOnly) {
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"<red>hi</x> <blue>there</X>", "^[38mhi^[m ^[31mthere^[0m"},
      {"<B>not a tag</B> <Red>nor this", "<B>not a tag</B> <Red>nor this"},
      {"<b>b</b><i>i</i><u>u</u><url>x</url>", "^[1mb^[x1m^[2mi^[x2m^[4mu^[x4m^[lmx^[xlm"},
      {"<big>B</big><sup>s</sup>%PUSH%x%POP%", "^[8mB^[x8m^[9ms^[x9m^[*mx^[%m"},
      {"<grey><gray><black><cyan><green><pink><purple><orange><yellow>",
       "^[33m^[33m^[30m^[32m^[34m^[35m^[36m^[37m^[39m"},
      {"^[<b>m is inside an escape", "^[<b>m is inside an escape"},
      {"^[1m<b> follows one", "^[1m^[1m follows one"},
      {"^[%POP%m", "^[%POP%m"},
      {"<hello> <me>", "<hello> <me>"},
  };
  // Every row must also report success at a capacity of 512; the readable "^[" form goes in
  // through Esc and comes back out through Visible.
  for (const auto& row : rows) {
    std::string text = Esc(row.text);
    EXPECT_TRUE(ReplaceOutgoingTags(text, 512)) << row.text;
    EXPECT_EQ(Visible(text), row.expected) << row.text;
  }
}

TEST(ReplaceOutgoingTags, RefusesAResultThatDoesNotFit) {
  std::string text = "<b>abc";  // 7 bytes once replaced
  // Seven bytes of result need a capacity of 8, so the result must stay strictly below the
  // capacity. A refusal leaves the text exactly as it was.
  EXPECT_FALSE(ReplaceOutgoingTags(text, 7));
  EXPECT_EQ(text, "<b>abc");
  EXPECT_TRUE(ReplaceOutgoingTags(text, 8));
  std::string many;
  for (int i = 0; i < 200; ++i) many += "<b>";  // 600 bytes become 800
  std::string kept = many;
  // Refused even though the 600-byte input is already over 400, and again nothing is changed in
  // place.
  EXPECT_FALSE(ReplaceOutgoingTags(many, 400));
  EXPECT_EQ(many, kept);
}

// A blender that marks what it did.
class FakeBlender : public LineBlender {
 public:
  // Records each call's capacity and server-tag flag so tests can check what the composer asked
  // for. With `fits` false it refuses and leaves the text alone. Otherwise it wraps the text in a
  // fade tag when server tags are allowed, or prefixes "[local]" when they are not, so the
  // expected output shows which path was taken.
  bool Blend(std::string& text, size_t capacity, bool allowServerTag) override {
    ++calls;
    lastCapacity = capacity;
    lastServerTag = allowServerTag;
    if (!fits) return false;
    text = allowServerTag ? "<fade #ff0000>" + text + "</fade>" : "[local]" + text;
    return true;
  }
  bool fits = true;
  int calls = 0;
  size_t lastCapacity = 0;
  bool lastServerTag = false;
};

// Turns a refused composition into the marker "(refused)" so rows can compare one string either
// way.
std::string Compose(std::string_view input, LineKind kind, unsigned flags, const ComposeContext& context) {
  auto line = ComposeOutgoingLine(input, kind, flags, context);
  return line ? Visible(*line) : "(refused)";
}

// With colourIndex 3 the buttons give "^[1m^[2m^[4m^[38m". A custom colour of 0x0080FF comes out
// as "#ff8000", read low byte first, and replaces the index colour.
TEST(ComposeOutgoingLine, ButtonsColoursAndKinds) {
  const ComposeContext plain;
  ComposeContext bold;
  bold.bold = bold.italic = bold.underline = true;
  bold.colourIndex = 3;
  ComposeContext custom = bold;
  custom.italic = custom.underline = false;
  custom.customColour = true;
  custom.customColourValue = 0x0080FF;
  ComposeContext styledAll = bold;
  styledAll.style = kDefaultStyle | kStyleThoughts | kStyleEmotes;
  // Thoughts are always wrapped in "^[*m"…"^[%m", but the button and colour codes go inside only
  // when kStyleThoughts is set. Emotes get the codes only with kStyleEmotes. Without
  // kComposeExpandMacros the "<b>" stays literal.
  const struct {
    const char* name;
    const ComposeContext& context;
    LineKind kind;
    const char* expected;
  } rows[] = {
      {"plain", plain, LineKind::Speak, "hi <b>there</b>"},
      {"buttons", bold, LineKind::Speak, "^[1m^[2m^[4m^[38mhi <b>there</b>"},
      {"custom colour", custom, LineKind::Speak, "^[1m^[#ff8000mhi <b>there</b>"},
      {"thought without styled thoughts", bold, LineKind::Think, "^[*mhi <b>there</b>^[%m"},
      {"styled thought", styledAll, LineKind::Think, "^[*m^[1m^[2m^[4m^[38mhi <b>there</b>^[%m"},
      {"emote without styled emotes", bold, LineKind::Emote, "hi <b>there</b>"},
      {"styled emote", styledAll, LineKind::Emote, "^[1m^[2m^[4m^[38mhi <b>there</b>"},
  };
  for (const auto& row : rows) EXPECT_EQ(Compose("hi <b>there</b>", row.kind, 0, row.context), row.expected) << row.name;
  EXPECT_EQ(Compose("hi <b>there</b>", LineKind::Speak, kComposeExpandMacros, bold),
            "^[1m^[2m^[4m^[38mhi ^[1mthere^[x1m");
  // An empty context still wraps the thought, and the expanded macro lands inside the wrapper.
  EXPECT_EQ(Compose("<b>x</b>", LineKind::Think, kComposeExpandMacros, ComposeContext{}), "^[*m^[1mx^[x1m^[%m");
}

// When rainbow is on and a blender is set, the blender's output takes the place of the colour
// code: no "^[38m" appears. A normal speak line passes capacity 512 and allows the server tag.
// Transform-only does not allow it.
TEST(ComposeOutgoingLine, RainbowReplacesTheColour) {
  FakeBlender blender;
  ComposeContext context;
  context.colourIndex = 3;
  context.rainbow = true;
  context.blender = &blender;
  EXPECT_EQ(Compose("hi", LineKind::Speak, 0, context), "<fade #ff0000>hi</fade>");
  EXPECT_EQ(blender.lastCapacity, 512u);
  EXPECT_EQ(Compose("hi", LineKind::Speak, kComposeTransformOnly, context), "[local]hi");
  EXPECT_EQ(blender.calls, 2);

  context.style |= kStyleThoughts;
  // The thought wrapper is already in place when the blender runs, which is why "[local]" comes
  // before "^[*m". The thought gets a capacity of 502, ten less than speech.
  EXPECT_EQ(Compose("hi", LineKind::Think, 0, context), "[local]^[*mhi^[%m");  // no server tag for thoughts
  EXPECT_EQ(blender.lastCapacity, 502u);
  context.style |= kStyleEmotes;
  EXPECT_EQ(Compose("hi", LineKind::Emote, 0, context), "<fade #ff0000>hi</fade>");

  context.style = kDefaultStyle;  // emotes keep no styles: no rainbow either
  // The blender is not called here or for the away line. The count goes from 2 to 4 only through
  // the thought and the styled emote.
  EXPECT_EQ(Compose("hi", LineKind::Emote, 0, context), "hi");
  context.awayMode = true;        // away messages get the plain colour
  EXPECT_EQ(Compose("hi", LineKind::Speak, 0, context), "^[38mhi");
  EXPECT_EQ(blender.calls, 4);

  context.awayMode = false;
  blender.fits = false;
  // A blender that cannot fit the line refuses the whole composition; there is no fallback to the
  // plain colour.
  EXPECT_EQ(Compose("hi", LineKind::Speak, 0, context), "(refused)");
  context.blender = nullptr;      // no blend set yet: the colour as usual
  EXPECT_EQ(Compose("hi", LineKind::Speak, 0, context), "^[38mhi");
}

// The font tag wraps the text and closes with "</font>". When a fade or ALT tag spans the whole
// line, the font goes inside it. When text follows the closing fade, the font wraps everything.
// Thoughts and emotes get no font tag, and the tattoo is not added to thoughts.
TEST(ComposeOutgoingLine, FontTagPrefaceAndTattoo) {
  ComposeContext font;
  font.fontTag = "<font face=\"Arial\" size=\"10\">";
  ComposeContext preface;
  preface.prefaceName = "bob";
  ComposeContext longPreface;
  longPreface.prefaceName = std::string(40, 'n');
  ComposeContext tattoo;
  tattoo.tattoo = "<font face=\"Wingdings\">^[38m^[1mJ";
  ComposeContext all = font;
  all.prefaceName = "bob";
  all.tattoo = "T";
  const struct {
    const char* name;
    const ComposeContext& context;
    const char* input;
    LineKind kind;
    unsigned flags;
    const char* expected;
  } rows[] = {
      {"font tag", font, "hello", LineKind::Speak, 0, "<font face=\"Arial\" size=\"10\">hello</font>"},
      {"inside a fade", font, "<fade #ff0000>hi</fade>", LineKind::Speak, 0,
       "<fade #ff0000><font face=\"Arial\" size=\"10\">hi</font></fade>"},
      {"inside an alt", font, "<ALT #ff0000>hi</ALT>", LineKind::Speak, 0,
       "<ALT #ff0000><font face=\"Arial\" size=\"10\">hi</font></ALT>"},
      {"fade not spanning the line", font, "<fade #ff0000>hi</fade>!", LineKind::Speak, 0,
       "<font face=\"Arial\" size=\"10\"><fade #ff0000>hi</fade>!</font>"},
      {"no font tag on thoughts", font, "hm", LineKind::Think, 0, "^[*mhm^[%m"},
      {"no font tag on emotes", font, "waves", LineKind::Emote, 0, "waves"},
      {"transform only", all, "hello", LineKind::Speak, kComposeTransformOnly, " hello"},
      {"preface", preface, "hello", LineKind::Speak, 0, "(bob) hello"},
      {"preface on an emote", preface, "waves", LineKind::Emote, 0, "(bob) waves"},
      {"long preface", longPreface, "x", LineKind::Speak, 0, "(nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn) x"},
      {"tattoo", tattoo, "hello", LineKind::Speak, 0, "<font face=\"Wingdings\">^[38m^[1mJ hello</font>"},
      {"tattoo not on thoughts", tattoo, "hm", LineKind::Think, 0, "^[*mhm^[%m"},
      {"all three", all, "hello", LineKind::Speak, 0, "T(bob) <font face=\"Arial\" size=\"10\"> hello</font>"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Compose(Esc(row.input), row.kind, row.flags, row.context), row.expected) << row.name;
  }
}

// Anonymous mode drops the tab, the "\xE9" byte, "#@`" and the escape byte; the latter leaves
// "[1m" as plain text. The other accented bytes stay. Bold, colour, font tag and preface are not
// added, and the "<b>"-free input shows no expansion.
TEST(ComposeOutgoingLine, AnonymousKeepsOnlyAllowedCharacters) {
  ComposeContext context;
  context.anonymous = true;
  context.bold = true;
  context.colourIndex = 3;
  context.fontTag = "<font face=\"Arial\" size=\"10\">";
  context.prefaceName = "bob";
  EXPECT_EQ(Compose(Esc("Hi\tthere \xE9\xE4\xF6\xFC\xC4\xD6\xDC #@` ^[1m!?"), LineKind::Speak, kComposeExpandMacros,
                    context),
            "Hithere \xE4\xF6\xFC\xC4\xD6\xDC  [1m!?");
  // All of this punctuation survives, and an anonymous thought gets no "^[*m" wrapper.
  EXPECT_EQ(Compose(" !^\"$%&/\\{}()[]=?*+-_~'<>|;,:.", LineKind::Think, 0, context),
            " !^\"$%&/\\{}()[]=?*+-_~'<>|;,:.");
}

// The final line must stay under 512 bytes. "^[1m" is 4 bytes, so 4 + 507 = 511 fits and 508
// reaches 512 and is refused.
TEST(ComposeOutgoingLine, EveryStepKeepsTheBudget) {
  ComposeContext bold;
  bold.bold = true;
  EXPECT_EQ(Compose(std::string(507, 'a'), LineKind::Speak, 0, bold).size(), 511u);
  EXPECT_EQ(Compose(std::string(508, 'a'), LineKind::Speak, 0, bold), "(refused)");
  // A thought keeps 14 bytes for the client block.
  EXPECT_EQ(Compose(std::string(493, 'a'), LineKind::Think, 0, ComposeContext{}).size(), 501u);
  EXPECT_EQ(Compose(std::string(494, 'a'), LineKind::Think, 0, ComposeContext{}), "(refused)");
  // Macros expand within what is left.
  std::string tags;
  // 128 tags (384 bytes) would expand to 512 and are refused. As a thought, 500 + 8 = 508 is over
  // the limit.
  for (int i = 0; i < 125; ++i) tags += "<b>";  // 375 bytes, 500 expanded
  EXPECT_NE(Compose(tags, LineKind::Speak, kComposeExpandMacros, ComposeContext{}), "(refused)");
  EXPECT_EQ(Compose(tags + "<b><b><b>", LineKind::Speak, kComposeExpandMacros, ComposeContext{}), "(refused)");
  EXPECT_EQ(Compose(tags, LineKind::Think, kComposeExpandMacros, ComposeContext{}), "(refused)");

  ComposeContext font;
  font.fontTag = std::string(100, 'f');
  // 100 bytes of font tag + 404 + 7 for "</font>" = 511.
  EXPECT_EQ(Compose(std::string(404, 'a'), LineKind::Speak, 0, font).size(), 511u);
  EXPECT_EQ(Compose(std::string(405, 'a'), LineKind::Speak, 0, font), "(refused)");
  ComposeContext preface;
  preface.prefaceName = "bob";
  // "(bob) " is 6 bytes, so 6 + 505 = 511.
  EXPECT_EQ(Compose(std::string(505, 'a'), LineKind::Speak, 0, preface).size(), 511u);
  EXPECT_EQ(Compose(std::string(506, 'a'), LineKind::Speak, 0, preface), "(refused)");
  ComposeContext tattoo;
  tattoo.tattoo = std::string(20, 't');
  // 20 tattoo bytes + a space + 483 + 7 for the closing "</font>" = 511.
  EXPECT_EQ(Compose(std::string(483, 'a'), LineKind::Speak, 0, tattoo).size(), 511u);
  EXPECT_EQ(Compose(std::string(484, 'a'), LineKind::Speak, 0, tattoo), "(refused)");
}

}  // namespace
