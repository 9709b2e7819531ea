// Per-character colouring and others' fade and alternating-colour tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/colour_render.h"
#include "session/incoming_markup.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

std::string Render(std::string_view text, std::vector<uint32_t> colours, BlendMode mode, int depth = 8,
                   size_t capacity = 512, int* result = nullptr) {
  return Visible(InBuffer("", capacity, [&](char* out, size_t size) {
    int r = RenderColours(out, Esc(text), size, colours, mode, depth);
    if (result) *result = r;
  }));
}

TEST(RenderColours, ModesAndColourTables) {
  const struct {
    const char* text;
    std::vector<uint32_t> colours;
    BlendMode mode;
    int depth;
    const char* expected;
  } rows[] = {
      // one colour: one escape for the whole line
      {"abc", {kRed}, BlendMode::Blended, 4, "^[#ff0000mabc"},
      // a gradient over three positions, channels masked by the depth
      {"ab", {kRed, kBlue}, BlendMode::Blended, 8, "^[#ff0000ma^[#7f007fmb"},
      {"ab", {kRed, kBlue}, BlendMode::Blended, 4, "^[#f00000ma^[#700070mb"},
      // more colours than characters: they cycle
      {"ab", {kRed, kGreen, kBlue}, BlendMode::Blended, 8, "^[#ff0000ma^[#00ff00mb"},
      {"abc", {kRed, kBlue}, BlendMode::Alternating, 8, "^[#ff0000ma^[#0000ffmb^[#ff0000mc"},
      // blocks of 4, 3 and 2 over 9 characters
      {"aaaabbbcc", {kRed, kGreen, kBlue}, BlendMode::Chunky, 8, "^[#ff0000maaaa^[#00ff00mbbb^[#0000ffmcc"},
      // the next colour at each whitespace; two in a row skip one
      {"a b  c", {kRed, kGreen, kBlue}, BlendMode::Funky, 8, "^[#ff0000ma^[#00ff00m b^[#0000ffm ^[#ff0000m c"},
      // escapes and link text take no colour
      {"a^[1mb", {kRed, kBlue}, BlendMode::Alternating, 8, "^[#ff0000ma^[1m^[#0000ffmb"},
      {"a^[lmx^[lmy^[xlmz^[xlmb", {kRed, kBlue}, BlendMode::Alternating, 8,
       "^[#ff0000ma^[lmx^[lmy^[xlmz^[xlm^[#0000ffmb"},
      {"a^[1 open escape", {kRed, kBlue}, BlendMode::Alternating, 8, "^[#ff0000ma^[1 open escape"},
      {"", {kRed}, BlendMode::Blended, 4, ""},
  };
  for (const auto& row : rows) {
    int result = 1;
    EXPECT_EQ(Render(row.text, row.colours, row.mode, row.depth, 512, &result), row.expected) << row.text;
    EXPECT_EQ(result, 0) << row.text;
  }
}

TEST(RenderColours, GradientEndsAtTheLastColour) {
  std::string out = Render("abcdefghij", {kRed, kGreen, kBlue}, BlendMode::Blended, 8);
  EXPECT_EQ(out.substr(0, 11), "^[#ff0000ma");
  // Ten characters, eleven positions: the second colour is reached at the
  // middle position, the last one would be the position after the text.
  EXPECT_NE(out.find("^[#00ff00mf"), std::string::npos) << out;
  EXPECT_EQ(out.find("^[#0000ffm"), std::string::npos) << out;
}

TEST(RenderColours, FewerColoursWhenTheFullDepthDoesNotFit) {
  const std::string text = "a gradient that needs many colour escapes";
  std::string full = Esc(Render(text, {kRed, kBlue}, BlendMode::Blended, 4));
  int result = 1;
  std::string reduced = Esc(Render(text, {kRed, kBlue}, BlendMode::Blended, 4, full.size(), &result));
  ASSERT_EQ(result, 0);
  EXPECT_LT(reduced.size(), full.size());
  std::string plain = reduced;
  StripEscapes(plain.data(), true);
  EXPECT_EQ(plain.c_str(), text);
  // Every colour was taken with a coarser mask than 0xF0.
  for (size_t at = reduced.find("\x1B[#"); at != std::string::npos; at = reduced.find("\x1B[#", at + 1)) {
    for (int channel = 0; channel < 3; ++channel) {
      int value = std::stoi(reduced.substr(at + 3 + 2 * channel, 2), nullptr, 16);
      EXPECT_EQ(value & 0x1F, 0) << Visible(reduced);
    }
  }
}

TEST(RenderColours, FailsWhenNothingFits) {
  int result = 0;
  EXPECT_EQ(Render("abc", {kRed}, BlendMode::Blended, 4, 12, &result), "");  // an escape needs 13 bytes left
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Render("abc", {kRed}, BlendMode::Blended, 4, 14, &result), "^[#ff0000mabc");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Render("abc", {kRed}, BlendMode::Blended, 0, 512, &result), "");  // depth 0: no colours at all
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Render("abc", {}, BlendMode::Blended, 4, 512, &result), "");
  EXPECT_EQ(result, -1);
}

TEST(ParseFadeColours, ColoursOfTheTag) {
  const struct {
    const char* tag;
    std::vector<uint32_t> colours;
  } rows[] = {
      {"<fade #ff0000,#00FF00 , #0000ff>", {kRed, kGreen, kBlue}},
      {"<alt#102030>", {0x302010}},
      {"<fade #ff0000 junk #00ff00>", {kRed, kGreen}},
      {"<fade #ff00>", {}},
      {"<fade #12345g,#ff0000>", {}},
      {"<fade x #ff0000>", {}},
      {"<fade #ff0000", {kRed}},
      {"<fade >", {}},
  };
  for (const auto& row : rows) {
    FadeColours parsed = ParseFadeColours(row.tag);
    EXPECT_EQ(std::vector<uint32_t>(parsed.colours.begin(), parsed.colours.begin() + parsed.count), row.colours)
        << row.tag;
  }
  std::string many = "<fade";
  for (int i = 0; i < 40; ++i) many += " #010203";
  EXPECT_EQ(ParseFadeColours(many + ">").count, 32u);
}

std::string Fade(std::string_view text, size_t capacity = 256, int depth = 8) {
  return Visible(InBuffer(Esc(text), capacity,
                          [depth](char* buffer, size_t size) { RenderIncomingFade(buffer, size, depth); }));
}

TEST(RenderIncomingFade, ColoursRunToTheEndOfTheLine) {
  std::string out = Esc(Fade("<fade #ff0000,#0000ff>hello</fade> world"));
  std::string plain = out;
  StripEscapes(plain.data(), true);
  EXPECT_EQ(plain.c_str(), std::string("hello world"));
  EXPECT_EQ(Visible(out).substr(0, 11), "^[#ff0000mh");
  // "world" is coloured as well, ever closer to blue.
  size_t last = out.rfind("\x1B[#");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(out.substr(last + 10), "d");
  EXPECT_GT(std::stoi(out.substr(last + 7, 2), nullptr, 16), 0xC0) << Visible(out);
}

TEST(RenderIncomingFade, TagsAndPositions) {
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"hi <fade #ff0000>x</fade>", "hi ^[#ff0000mx"},
      {"<ALT #ff0000,#0000ff>abc</ALT>", "^[#ff0000ma^[#0000ffmb^[#ff0000mc"},
      {"<alt>pre <fade #ff0000>x</fade></alt>", "pre ^[#ff0000mx"},   // the tags before it are removed first
      {"<fade #ff0000>x", "x"},                                      // no closing tag: the tag goes
      {"<fade nothing>x</fade>", "x"},                               // no colour: the tags go
      {"</fade>x<fade #ff0000>", "x"},
      {"no tags", "no tags"},
  };
  for (const auto& row : rows) EXPECT_EQ(Fade(row.text), row.expected) << row.text;
}

TEST(RenderIncomingFade, ALineThatCannotBeColouredKeepsItsText) {
  EXPECT_EQ(Fade("<fade #ff0000>abc</fade>", 25), "^[#ff0000mabc");
  // Too little room for a colour a character: wider blocks, down to one.
  EXPECT_EQ(Fade("<alt #ff0000,#0000ff>abcdefghij</alt>", 38), "^[#ff0000mabcdef^[#0000ffmghij");
  EXPECT_EQ(Fade("<alt #ff0000,#0000ff>abcdefghij</alt>", 51), "^[#ff0000mabcd^[#0000ffmefgh^[#ff0000mij");
  EXPECT_EQ(Fade("<fade #ff0000>abc</fade>", 256, 0), "abc");
}

}  // namespace
