// The rainbow of the user's lines: the fade tag, the stored form, the choice
// between the server-side tag and local colours, every mode and depth, and
// the settings.
#include "session/blend_set.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "session/incoming_markup.h"
#include "tests/support/app_fixture.h"
#include "tests/unit/session/markup_test_support.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

TEST(BlendSet, FadeTags) {
  EXPECT_EQ(BuildFadeTag({{kRed, 0x123456}, BlendMode::Blended}), "<fade #ff0000,#563412>");
  EXPECT_EQ(BuildFadeTag({{kRed, kBlue}, BlendMode::Alternating}), "<alt #ff0000,#0000ff>");
  EXPECT_EQ(BuildFadeTag({{kRed}, BlendMode::Funky}), "<fade #ff0000>");
  EXPECT_EQ(BuildFadeTag({}), "<fade >");
  BlendSet full{std::vector<uint32_t>(40, kGreen), BlendMode::Chunky};
  EXPECT_EQ(BuildFadeTag(full).size(), 6u + 32 * 8 - 1 + 1);  // 32 colours at most
}

TEST(BlendSet, StoredForm) {
  BlendSet set{{kRed, kGreen, 0xABCDEF}, BlendMode::Funky};
  EXPECT_EQ(FormatBlendSet(set), "0x030000FF,0x00FF00,0xABCDEF,");
  EXPECT_EQ(ParseBlendSet(FormatBlendSet(set)), set);
  const struct {
    const char* text;
    BlendSet expected;
  } rows[] = {
      {"", {}},
      {"0x000000FF", {}},  // no comma: not taken
      {"0x010000FF,0xFF0000", {{kRed}, BlendMode::Alternating}},
      {"0x070000FF,", {{kRed}, BlendMode::Blended}},  // an unknown mode
      {"0xFF,zz,0x00FF00,", {{kRed}, BlendMode::Blended}},
      {"red,green,", {}},
  };
  for (const auto& row : rows) EXPECT_EQ(ParseBlendSet(row.text), row.expected) << row.text;
  std::string many;
  for (int i = 0; i < 100; ++i) many += "0x0000FF,";
  EXPECT_EQ(ParseBlendSet(many).colours.size(), kMaxBlendColours);
}

struct BlendRow {
  const char* text;
  BlendSet set;
  int depth;
  bool serverTag;
  size_t capacity;
  int result;
  const char* expected;
};

TEST(BlendText, ModesDepthsAndTheServerTag) {
  const BlendRow rows[] = {
      // the server-side tag for Blended and Alternating
      {"hi", {{kRed, kBlue}, BlendMode::Blended}, 4, true, 512, 0, "<fade #ff0000,#0000ff>hi</fade>"},
      {"hi", {{kRed, kBlue}, BlendMode::Alternating}, 4, true, 512, 0, "<alt #ff0000,#0000ff>hi</alt>"},
      // depth 0 does not stop the server tag
      {"hi", {{kRed, kBlue}, BlendMode::Blended}, 0, true, 512, 0, "<fade #ff0000,#0000ff>hi</fade>"},
      // Chunky and Funky are always local
      {"aaaabbbcc", {{kRed, kGreen, kBlue}, BlendMode::Chunky}, 4, true, 512, 0,
       "^[#ff0000maaaa^[#00ff00mbbb^[#0000ffmcc"},
      {"a b", {{kRed, kBlue}, BlendMode::Funky}, 8, true, 512, 0, "^[#ff0000ma^[#0000ffm b"},
      // no tag allowed: local, masked by the depth
      {"ab", {{kRed, kBlue}, BlendMode::Blended}, 8, false, 512, 0, "^[#ff0000ma^[#7f007fmb"},
      {"ab", {{kRed, kBlue}, BlendMode::Blended}, 1, false, 512, 0, "^[#800000ma^[#000000mb"},
      {"ab", {{kRed, kBlue}, BlendMode::Blended}, 0, false, 512, -1, "ab"},
      // the tag does not fit: local instead
      {"hello", {{kRed, kBlue}, BlendMode::Alternating}, 4, true, 33, 0,
       "^[#ff0000mhel^[#0000ffmlo"},
      // one colour: one escape; an empty set leaves the line alone
      {"hello", {{kGreen}, BlendMode::Blended}, 4, false, 512, 0, "^[#00ff00mhello"},
      {"hello", {{}, BlendMode::Blended}, 4, true, 512, 0, "hello"},
      {"hello", {{}, BlendMode::Funky}, 4, false, 512, 0, "hello"},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    int result = BlendText(text, row.capacity, row.serverTag, row.set, row.depth);
    EXPECT_EQ(result, row.result) << row.text;
    EXPECT_EQ(Visible(text), row.expected) << row.text;
  }
}

TEST(BlendText, SmileysSoundsAndAddressesStayWhole) {
  BlendSet set{{kRed, kBlue}, BlendMode::Alternating};
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"a:)b", "^[#ff0000ma:)^[#0000ffmb"},
      {"a<snd=x.wav>b", "^[#ff0000ma<snd=x.wav>^[#0000ffmb"},
      {"a www.x.com b", "^[#ff0000ma^[#0000ffm www.x.com^[#ff0000m ^[#0000ffmb"},
      {"a<snd=no end", "^[#ff0000ma^[#0000ffm<^[#ff0000ms^[#0000ffmn^[#ff0000md^[#0000ffm=^[#ff0000mn^[#0000ffmo"
                       "^[#ff0000m ^[#0000ffme^[#ff0000mn^[#0000ffmd"},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    ASSERT_EQ(BlendText(text, 512, false, set, 8), 0);
    EXPECT_EQ(Visible(text), row.expected) << row.text;
  }
  // With code-page translation the byte after a lead byte keeps its colour.
  std::string text = "\xC3\xA4x";
  ASSERT_EQ(BlendText(text, 512, false, set, 8, {true, true, true}), 0);
  EXPECT_EQ(Visible(text), "^[#ff0000m\xC3\xA4^[#0000ffmx");
}

TEST(BlendText, LongLinesGetWiderBlocksWithinTheBudget) {
  // 400 characters alternating between two colours need 400 escapes: far
  // more than 512 bytes. The line is coloured in wider blocks instead.
  const std::string line(400, 'x');
  for (BlendMode mode : {BlendMode::Alternating, BlendMode::Blended, BlendMode::Chunky}) {
    std::string text = line;
    BlendSet set{{kRed, kGreen, kBlue, 0xFFFFFF, 0}, mode};
    ASSERT_EQ(BlendText(text, 512, false, set, 8), 0) << int(mode);
    EXPECT_LT(text.size(), 512u);
    std::string plain = text;
    StripEscapes(plain.data(), true);
    EXPECT_EQ(plain.c_str(), line);  // every character kept, no escape cut
    EXPECT_EQ(text.find('\x1B'), 0u);
  }
  // 505 characters leave room for one escape only when it fits: 10 + 505 + 1 > 512.
  std::string text(505, 'x');
  EXPECT_EQ(BlendText(text, 512, false, {{kRed, kBlue}, BlendMode::Alternating}, 8), -1);
  EXPECT_EQ(text, std::string(505, 'x'));
  text.assign(498, 'x');
  EXPECT_EQ(BlendText(text, 512, false, {{kRed, kBlue}, BlendMode::Alternating}, 8), 0);
  EXPECT_EQ(Visible(text), "^[#ff0000m" + std::string(498, 'x'));
}

TEST(BlendSet, DepthTexts) {
  EXPECT_EQ(DepthText(0), "Useless");
  EXPECT_EQ(DepthText(4), "Medium color depth (default)");
  EXPECT_EQ(DepthText(8), "Maximum color depth, nice on a fast PC");
  EXPECT_EQ(DepthText(99), DepthText(8));
}

class UserBlendTest : public AppTest {};

TEST_F(UserBlendTest, SettingsRoundTrip) {
  UserBlend blend;
  blend.SetSet({{kRed, kGreen}, BlendMode::Alternating});
  blend.SetDepth(12);  // clamped
  blend.SetName("Sunset");
  blend.SetAutoShow(false);
  ASSERT_TRUE(blend.Save(MainIni()));
  EXPECT_EQ(ReadIniString("Options", "Blend", ""), "0x010000FF,0x00FF00,");
  EXPECT_EQ(ReadIniString("Blend", "Sunset", ""), "0x010000FF,0x00FF00,");
  EXPECT_EQ(ReadIniInt("Options", "Depth", 0), 8);

  UserBlend loaded;
  loaded.Load(MainIni());
  EXPECT_EQ(loaded.Set(), blend.Set());
  EXPECT_EQ(loaded.Depth(), 8);
  EXPECT_EQ(loaded.Name(), "Sunset");
  EXPECT_FALSE(loaded.AutoShow());
  EXPECT_EQ(loaded.FadeTag(), "<alt #ff0000,#00ff00>");

  WriteIniString("Blend", "Sea", "0xFF0000,0xFFFF00,");
  loaded.LoadSet(MainIni(), "Sea");
  EXPECT_EQ(loaded.Set(), (BlendSet{{kBlue, 0xFFFF00}, BlendMode::Blended}));
  EXPECT_EQ(ReadIniString("Options", "BlendName", ""), "Sea");
  EXPECT_EQ(ReadIniString("Options", "Blend", ""), "0x00FF0000,0xFFFF00,");
  EXPECT_EQ(UserBlend::SavedNames(MainIni()), (std::vector<std::string>{"Sunset", "Sea"}));

  // An empty list removes the named set.
  loaded.SetSet({});
  ASSERT_TRUE(loaded.Save(MainIni()));
  EXPECT_EQ(UserBlend::SavedNames(MainIni()), (std::vector<std::string>{"Sunset"}));

  UserBlend fresh;
  WriteIni("");
  fresh.Load(MainIni());
  EXPECT_TRUE(fresh.Set().colours.empty());
  EXPECT_EQ(fresh.Depth(), kDefaultDepth);
  std::string text = "as typed";
  EXPECT_TRUE(fresh.Blend(text, 512, true));
  EXPECT_EQ(text, "as typed");
}

// A name typed into the Blender is the key the set is saved under: the list
// of saved sets shows it as it is kept, and choosing it there gives the set
// back (a name with '=' was once split into another key and its set lost).
TEST_F(UserBlendTest, ATypedNameIsTheNameTheSavedSetIsFoundBy) {
  struct Row {
    const char* typed;
    const char* kept;
  } rows[] = {
      {"Sunset", "Sunset"},
      {"Sun=set", "Sunset"},
      {"  Sea side  ", "Sea side"},
      {"Tab\tbed", "Tabbed"},
      {"[Night]", "Night]"},  // not a section
      {"; dawn", "dawn"},     // not a comment
      {"0123456789012345678901234567890123456789", "01234567890123456789012345678901"},
  };
  const BlendSet saved{{kRed, kGreen, kBlue}, BlendMode::Chunky};
  for (const Row& row : rows) {
    WriteIni("");
    UserBlend blend;
    blend.SetSet(saved);
    blend.SetName(row.typed);
    EXPECT_EQ(blend.Name(), row.kept);
    ASSERT_TRUE(blend.Save(MainIni()));
    UserBlend other;  // another set becomes current
    other.SetSet({{kBlue}, BlendMode::Funky});
    ASSERT_TRUE(other.Save(MainIni()));
    EXPECT_EQ(UserBlend::SavedNames(MainIni()), std::vector<std::string>{row.kept}) << row.typed;
    UserBlend chosen;
    chosen.LoadSet(MainIni(), row.kept);
    EXPECT_EQ(chosen.Set(), saved) << row.typed;
  }
}

}  // namespace
